/*
 * Protects stored secrets with AES-256-GCM under a 32-byte key kept in a key file in the settings
 * folder, and reads them back. A protected value is the marker followed by the Base64 of nonce,
 * cipher text and tag, and the marker is also authenticated as associated data. Writing runs
 * through ProtectSecret, KeyForStore and Seal; reading runs through TryUnprotectSecret,
 * ReadUserKey and Open, and on failure KeyTrouble decides which error line explains it. A key is
 * made only when no key file exists and the store holds no protected value, and StartNewSecretKey
 * empties the unreadable values before it puts a new key in place. The crypto functions come from
 * the library CryptoLibrary returns; when that is null, nothing can be protected or opened.
 */
#include "core/SecretProtection.h"

#include "core/ChatLine.h"
#include "core/clsRegistryAccess.h"
#include "platform/CryptoLibrary.h"
#include "platform/SettingsFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <memory>

namespace {

// AES-256 takes a 32-byte key; GCM is used with a 12-byte nonce and a full 16-byte tag.
constexpr int KeyBytes = 32;
constexpr int NonceBytes = 12;
constexpr int TagBytes = 16;
const char* const KeyFileName = "secret.key";

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// libcrypto takes unsigned char pointers; these views share the array's storage, so the writable
// one must be given an array already sized for the output.
auto Bytes(QByteArray& data) {
    return reinterpret_cast<unsigned char*>(data.data());
}
auto Bytes(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// The context is freed through the library's own free function when the pointer leaves scope, on
// every return path.
CipherContext NewCipherContext(const CryptoFunctions& crypto) {
    return CipherContext(crypto.EVP_CIPHER_CTX_new(), crypto.EVP_CIPHER_CTX_free);
}

// Fills bytes with secure random bytes; false without libcrypto.
bool FillRandom(QByteArray& bytes) {
    // A null library or a RAND_bytes result other than 1 both give false, and every caller then
    // gives up.
    const CryptoFunctions* crypto = CryptoLibrary();
    return crypto && crypto->RAND_bytes(Bytes(bytes), int(bytes.size())) == 1;
}

// The marker is authenticated with each value, so a value of another format never decrypts.
const QByteArray& AssociatedData() {
    // Built once on first use; these bytes are checked by the tag but never stored in the sealed
    // bytes.
    static const QByteArray data = ProtectedValueMarker.toUtf8();
    return data;
}

QString KeyFilePath() {
    return QDir(SettingsFolder()).filePath(QLatin1String(KeyFileName));
}

std::optional<QByteArray> ReadUserKey() {
    // Called on the path before each open, whether or not the file exists.
    NarrowToOwner(KeyFilePath());
    QFile file(KeyFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than a key is read, so a longer file is told apart: 33 bytes fail the check
    // just as 31 do, and only a file of exactly 32 bytes gives a key.
    const QByteArray key = file.read(KeyBytes + 1);
    if (key.size() != KeyBytes)
        return std::nullopt;
    return key;
}

// A fresh random key, written owner-only under a temporary name beside the key file, which
// goes again unless it is moved into place.
struct NewKey {
    // The random bytes, kept so the caller can use them without reading the file again.
    QByteArray key;
    // Its destructor removes the temporary file unless PutInPlace turned auto-removal off.
    std::unique_ptr<QTemporaryFile> file;
    // Moves the file into the key file's place, which must be free.
    bool PutInPlace() {
        // QFile::rename does not overwrite, so a key file that appeared meanwhile stays and this
        // returns false.
        if (!file->rename(KeyFilePath()))
            return false;
        // Only after a successful move; on any earlier return the temporary file is deleted.
        file->setAutoRemove(false);
        return true;
    }
};

std::optional<NewKey> WriteNewKey() {
    // The XXXXXX is replaced by unique characters, so the temporary file lies in the key file's
    // folder and the later rename stays inside it.
    NewKey made{QByteArray(KeyBytes, '\0'),
                // created with mode 0600
                std::make_unique<QTemporaryFile>(KeyFilePath() + QLatin1String(".XXXXXX"))};
    if (!FillRandom(made.key))
        return std::nullopt;
    // A short write or a failed flush drops the attempt, and the temporary file goes with made.
    if (!made.file->open() || made.file->write(made.key) != KeyBytes || !made.file->flush())
        return std::nullopt;
    return made;
}

// Moves a fresh key into place without replacing a key that another running copy created
// meanwhile; that key then wins.
std::optional<QByteArray> CreateUserKey() {
    std::optional<NewKey> made = WriteNewKey();
    if (!made)
        return std::nullopt;
    if (made->PutInPlace())
        return made->key;
    // The rename failed because another key is in place; that one is read and used, and if it
    // cannot be read, nothing is returned.
    return ReadUserKey();
}

// nonce | cipher text | tag
std::optional<QByteArray> Seal(const QByteArray& key, const QByteArray& plain) {
    const CryptoFunctions* crypto = CryptoLibrary();
    // A fresh random nonce for each sealed value, since GCM must not reuse a nonce under one key.
    QByteArray nonce(NonceBytes, '\0');
    if (!crypto || !FillRandom(nonce))
        return std::nullopt;
    CipherContext ctx = NewCipherContext(*crypto);
    // The spare byte keeps the buffer non-empty for empty input; GCM output is as long as its
    // input, so the truncate below cuts it.
    QByteArray cipher(plain.size() + 1, '\0');
    QByteArray tag(TagBytes, '\0');
    int length = 0, ignored = 0;
    // The order is required: key and nonce, then the associated data with no output buffer, then
    // the text, then Final, and only after Final can the tag be read.
    if (!ctx ||
        crypto->EVP_EncryptInit_ex(ctx.get(), crypto->EVP_aes_256_gcm(), nullptr, Bytes(key),
                                   Bytes(nonce)) != 1 ||
        crypto->EVP_EncryptUpdate(ctx.get(), nullptr, &ignored, Bytes(AssociatedData()),
                                  int(AssociatedData().size())) != 1 ||
        crypto->EVP_EncryptUpdate(ctx.get(), Bytes(cipher), &length, Bytes(plain),
                                  int(plain.size())) != 1 ||
        crypto->EVP_EncryptFinal_ex(ctx.get(), Bytes(cipher) + length, &ignored) != 1 ||
        crypto->EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TagBytes, Bytes(tag)) != 1)
        return std::nullopt;
    cipher.truncate(length);
    // For 5 plain bytes this gives 12 + 5 + 16 = 33 bytes.
    return nonce + cipher + tag;
}

std::optional<QByteArray> Open(const QByteArray& key, const QByteArray& sealed) {
    const CryptoFunctions* crypto = CryptoLibrary();
    // Fewer than 28 bytes cannot hold a nonce and a tag.
    if (!crypto || sealed.size() < NonceBytes + TagBytes)
        return std::nullopt;
    const QByteArray nonce = sealed.left(NonceBytes);
    // For 33 sealed bytes this takes the 5 bytes after the 12-byte nonce.
    const QByteArray cipher = sealed.mid(NonceBytes, sealed.size() - NonceBytes - TagBytes);
    QByteArray tag = sealed.right(TagBytes);
    CipherContext ctx = NewCipherContext(*crypto);
    // The spare byte again keeps the buffer non-empty when the cipher text is empty.
    QByteArray plain(cipher.size() + 1, '\0');
    int length = 0, ignored = 0;
    // The expected tag is set before Final, which then fails for a wrong key, a changed byte or
    // other associated data, and no text is returned then.
    if (!ctx ||
        crypto->EVP_DecryptInit_ex(ctx.get(), crypto->EVP_aes_256_gcm(), nullptr, Bytes(key),
                                   Bytes(nonce)) != 1 ||
        crypto->EVP_DecryptUpdate(ctx.get(), nullptr, &ignored, Bytes(AssociatedData()),
                                  int(AssociatedData().size())) != 1 ||
        crypto->EVP_DecryptUpdate(ctx.get(), Bytes(plain), &length, Bytes(cipher),
                                  int(cipher.size())) != 1 ||
        crypto->EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TagBytes, Bytes(tag)) != 1 ||
        crypto->EVP_DecryptFinal_ex(ctx.get(), Bytes(plain) + length, &ignored) != 1)
        return std::nullopt;
    plain.truncate(length);
    return plain;
}

// Why every protected value cannot be read when the key itself is the trouble; nothing when it
// is there.
std::optional<SecretFailure> KeyTrouble() {
    // A readable key means the trouble lies in the value itself.
    if (ReadUserKey())
        return std::nullopt;
    // A file that exists but cannot be opened or is not exactly 32 bytes counts as damaged.
    return QFile::exists(KeyFilePath()) ? SecretFailure::KeyDamaged : SecretFailure::KeyMissing;
}

QString FailureText(SecretFailure why) {
    const QString keyFile = QDir::toNativeSeparators(KeyFilePath());
    switch (why) {
    case SecretFailure::KeyMissing:
        return QStringLiteral("the key file %1 that protects them is missing").arg(keyFile);
    case SecretFailure::KeyDamaged:
        return QStringLiteral("the key file %1 that protects them cannot be read or is damaged")
            .arg(keyFile);
    case SecretFailure::WrongKeyOrDamaged:
        // Falls through to the final return, as any value outside the three would.
        break;
    }
    return QStringLiteral("they were protected with another key file, or are damaged");
}

// "A", "A and B", "A, B and C".
QString NameList(const QStringList& names) {
    if (names.size() < 2)
        return names.value(0);
    // For A, B and C this joins "A, B" with " and C".
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           names.last();
}

std::optional<QString> SealForStore(const QByteArray& key, const QString& plain,
                                    const QString& valueName) {
    // The UTF-8 bytes are sealed, the same bytes whose size FitsProtected checked.
    const auto sealed = Seal(key, plain.toUtf8());
    if (!sealed) {
        AppendChatLine(ColorError, QStringLiteral("The %1 could not be protected for storing, so "
                                                  "it was not saved.")
                                       .arg(valueName));
        return std::nullopt;
    }
    // Base64 keeps the stored value text, and the marker in front lets IsProtectedValue recognise
    // it.
    return ProtectedValueMarker + QString::fromLatin1(sealed->toBase64());
}

bool FitsProtected(const QString& plain, const QString& valueName) {
    // Measured in UTF-8 bytes, so a text of fewer characters than MaxSecretBytes is still refused
    // when multi-byte characters take it over.
    if (plain.toUtf8().size() <= MaxSecretBytes)
        return true;
    AppendChatLine(ColorError, QStringLiteral("The %1 is too long to be stored protected, so it "
                                              "was not saved.")
                                   .arg(valueName));
    return false;
}

// A missing key is made only while the store holds no protected value: a new key would leave
// every value protected with the old one unreadable for good, even once the old key file is
// back.
bool MayMakeKey(clsRegistryAccess& store) {
    // An existing but damaged key file blocks a new key here too, so it is never replaced without
    // the question StartNewSecretKey answers.
    return !QFile::exists(KeyFilePath()) && !store.AnyTextValueStartsWith(ProtectedValueMarker);
}

// The key to protect a value for this store, made when MayMakeKey.
std::optional<QByteArray> KeyForStore(clsRegistryAccess& store, const QString& valueName) {
    // A readable key is used as is.
    if (auto key = ReadUserKey())
        return key;
    if (MayMakeKey(store))
        return CreateUserKey();
    AppendChatLine(ColorError,
                   QStringLiteral("The %1 was not saved: the key file %2 that protects the stored "
                                  "secrets is missing or damaged. Put it back to save secrets "
                                  "again, or type the secret in the profile editor, which offers "
                                  "to start a new key.")
                       .arg(valueName, QDir::toNativeSeparators(KeyFilePath())));
    return std::nullopt;
}

} // namespace

bool IsProtectedValue(const QString& stored) {
    return stored.startsWith(ProtectedValueMarker);
}

std::optional<QString> ProtectSecret(clsRegistryAccess& store, const QString& plain,
                                     const QString& valueName) {
    // An empty secret is stored as an empty text without the marker, needing neither key nor
    // library.
    if (plain.isEmpty())
        return QString();
    // The size is checked before any key is read or made, so a refused value never creates a key
    // file.
    if (!FitsProtected(plain, valueName))
        return std::nullopt;
    const auto key = KeyForStore(store, valueName);
    // Each failure path has already written its own error line.
    return key ? SealForStore(*key, plain, valueName) : std::nullopt;
}

bool CanProtectSecrets(clsRegistryAccess& store) {
    // True when a value could be protected now: a readable key, or no key file and no protected
    // value to lose.
    return ReadUserKey() || MayMakeKey(store);
}

QString NewSecretKeyQuestion(const QStringList& valueNames) {
    // %1 appears twice and both are filled with the same name list.
    return QStringLiteral("The new %1 cannot be protected for storing: the key file %2 that "
                          "protects the stored secrets is missing or damaged.\n\n"
                          "Start a new key file? Every stored secret that cannot be read, in "
                          "every profile, is then given up and emptied for good, even if the old "
                          "key file comes back.\n\n"
                          "No keeps them: the other settings are saved, the new %1 not.")
        .arg(NameList(valueNames), QDir::toNativeSeparators(KeyFilePath()));
}

std::optional<QString> StartNewSecretKey(clsRegistryAccess& store) {
    // With a readable key nothing is done, and the result is the same as on success.
    if (ReadUserKey())
        return std::nullopt;
    // The new key is written under a temporary name first, so a failure here leaves the stored
    // values and any old key file as they were.
    std::optional<NewKey> made = WriteNewKey();
    if (!made)
        return QStringLiteral("No new key was started: the key file %1 could not be written. "
                              "The stored secrets are kept.")
            .arg(QDir::toNativeSeparators(KeyFilePath()));
    // Every text value starting with the marker is emptied before the new key goes in, since the
    // new key could never open them.
    if (!store.EmptyTextValuesStartingWith(ProtectedValueMarker))
        return QStringLiteral("No new key was started: the settings could not be written. The "
                              "stored secrets are kept.");
    // The old file must go because the rename does not overwrite; it goes only once the values are
    // emptied.
    QFile::remove(KeyFilePath()); // a damaged one
    // A failure here comes after the values were emptied, which the returned text says.
    if (!made->PutInPlace())
        return QStringLiteral("The stored secrets that could not be read were given up, but the "
                              "new key file could not be put in place of %1.")
            .arg(QDir::toNativeSeparators(KeyFilePath()));
    // No text means success.
    return std::nullopt;
}

std::optional<QString> TryUnprotectSecret(const QString& stored, SecretFailure* why) {
    // A value without the marker is returned unchanged, which covers empty and plain values.
    if (!IsProtectedValue(stored))
        return stored;
    // AbortOnBase64DecodingErrors makes a corrupted value fail instead of decoding in part;
    // toLatin1 suffices because Base64 is ASCII.
    const auto decoded =
        QByteArray::fromBase64Encoding(stored.mid(ProtectedValueMarker.size()).toLatin1(),
                                       QByteArray::AbortOnBase64DecodingErrors);
    const auto key = ReadUserKey();
    // Open is skipped when the key or the decoded bytes are missing.
    const auto plain = key && decoded ? Open(*key, *decoded) : std::nullopt;
    if (plain)
        return QString::fromUtf8(*plain);
    if (why)
        *why = KeyTrouble().value_or(SecretFailure::WrongKeyOrDamaged);
    return std::nullopt;
}

QString UnreadableSecretsLine(const QStringList& valueNames, SecretFailure why) {
    // For the names password and token with KeyMissing this reads "The stored password and token
    // cannot be read: the key file … that protects them is missing. They are kept as stored."
    return QStringLiteral("The stored %1 cannot be read: %2. %3 kept as stored.")
        .arg(NameList(valueNames), FailureText(why),
             valueNames.size() == 1 ? QStringLiteral("It is") : QStringLiteral("They are"));
}

QString UnprotectSecret(const QString& stored, const QString& valueName) {
    // Meaningful only when the read fails.
    SecretFailure why{};
    if (const auto plain = TryUnprotectSecret(stored, &why))
        return *plain;
    AppendChatLine(ColorError, UnreadableSecretsLine({valueName}, why));
    // The caller sees an empty text, while the stored value stays as it was.
    return QString();
}

QString ReadSecret(clsRegistryAccess& store, const QString& path, const QString& valueName) {
    // A missing value reads as empty and passes through, as it has no marker.
    return UnprotectSecret(store.ReadString(path, valueName, QString()), valueName);
}

// The store is held by reference and must outlive the reader.
SecretReader::SecretReader(clsRegistryAccess& store, QString path)
    : store_(store), path_(std::move(path)) {}

QString SecretReader::Read(const QString& valueName) {
    SecretFailure why{};
    if (const auto plain = TryUnprotectSecret(store_.ReadString(path_, valueName, QString()), &why))
        return *plain;
    // Only the first failure's reason is kept, so one line reports every name under that reason.
    if (unreadable_.isEmpty())
        why_ = why;
    unreadable_.append(valueName);
    return QString();
}

void SecretReader::Report() {
    if (!unreadable_.isEmpty())
        AppendChatLine(ColorError, UnreadableSecretsLine(unreadable_, why_));
    // Cleared after each report, so a later call reports only values that failed since.
    unreadable_.clear();
}

bool WriteSecret(clsRegistryAccess& store, const QString& path, const QString& valueName,
                 const QString& plain) {
    // A secret that could not be decrypted was read as empty; writing that back would destroy
    // the stored text for good. An empty secret needs no key: it is stored empty.
    if (plain.isEmpty()) {
        const QString stored = store.ReadString(path, valueName, QString());
        // Returning true without writing keeps the unreadable stored value; no reason is asked
        // for, only whether it can be read.
        if (IsProtectedValue(stored) && !TryUnprotectSecret(stored))
            return true;
    }
    // An empty value reaching here was readable or plain, and is written as an empty text.
    const auto protectedValue = ProtectSecret(store, plain, valueName);
    return protectedValue && store.WriteString(path, valueName, *protectedValue);
}
