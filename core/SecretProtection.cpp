#include "core/SecretProtection.h"

#include "core/ChatLine.h"
#include "core/clsRegistryAccess.h"
#include "platform/SettingsFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr int KeyBytes = 32;
constexpr int NonceBytes = 12;
constexpr int TagBytes = 16;
const char* const KeyFileName = "secret.key";

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The marker is authenticated with each value, so a value of another format never decrypts.
const QByteArray& AssociatedData() {
    static const QByteArray data = ProtectedValueMarker.toUtf8();
    return data;
}

QString KeyFilePath() {
    return QDir(SettingsFolder()).filePath(QLatin1String(KeyFileName));
}

std::optional<QByteArray> ReadUserKey() {
    QFile file(KeyFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray key = file.read(KeyBytes + 1);
    if (key.size() != KeyBytes)
        return std::nullopt;
    return key;
}

// Writes a fresh key owner-only under a temporary name and moves it into place without
// replacing a key that another running copy created meanwhile; that key then wins.
std::optional<QByteArray> CreateUserKey() {
    QByteArray key(KeyBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), KeyBytes) != 1)
        return std::nullopt;
    QTemporaryFile file(KeyFilePath() + QLatin1String(".XXXXXX")); // created with mode 0600
    if (!file.open() || file.write(key) != KeyBytes || !file.flush())
        return std::nullopt;
    if (file.rename(KeyFilePath())) {
        file.setAutoRemove(false);
        return key;
    }
    return ReadUserKey();
}

// A key file that exists but is unreadable is never replaced: that would lose every secret
// protected under it.
std::optional<QByteArray> UserKey(bool createWhenMissing) {
    if (auto key = ReadUserKey())
        return key;
    if (createWhenMissing && !QFile::exists(KeyFilePath()))
        return CreateUserKey();
    return std::nullopt;
}

auto Bytes(QByteArray& data) {
    return reinterpret_cast<unsigned char*>(data.data());
}
auto Bytes(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// nonce | cipher text | tag
std::optional<QByteArray> Seal(const QByteArray& key, const QByteArray& plain) {
    QByteArray nonce(NonceBytes, '\0');
    if (RAND_bytes(Bytes(nonce), NonceBytes) != 1)
        return std::nullopt;
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray cipher(plain.size() + 1, '\0');
    QByteArray tag(TagBytes, '\0');
    int length = 0, ignored = 0;
    if (!ctx ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, Bytes(key), Bytes(nonce)) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &ignored, Bytes(AssociatedData()),
                          int(AssociatedData().size())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), Bytes(cipher), &length, Bytes(plain), int(plain.size())) !=
            1 ||
        EVP_EncryptFinal_ex(ctx.get(), Bytes(cipher) + length, &ignored) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TagBytes, Bytes(tag)) != 1)
        return std::nullopt;
    cipher.truncate(length);
    return nonce + cipher + tag;
}

std::optional<QByteArray> Open(const QByteArray& key, const QByteArray& sealed) {
    if (sealed.size() < NonceBytes + TagBytes)
        return std::nullopt;
    const QByteArray nonce = sealed.left(NonceBytes);
    const QByteArray cipher = sealed.mid(NonceBytes, sealed.size() - NonceBytes - TagBytes);
    QByteArray tag = sealed.right(TagBytes);
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray plain(cipher.size() + 1, '\0');
    int length = 0, ignored = 0;
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, Bytes(key), Bytes(nonce)) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &ignored, Bytes(AssociatedData()),
                          int(AssociatedData().size())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), Bytes(plain), &length, Bytes(cipher), int(cipher.size())) !=
            1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TagBytes, Bytes(tag)) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), Bytes(plain) + length, &ignored) != 1)
        return std::nullopt;
    plain.truncate(length);
    return plain;
}

} // namespace

bool IsProtectedValue(const QString& stored) {
    return stored.startsWith(ProtectedValueMarker);
}

std::optional<QString> ProtectSecret(const QString& plain, const QString& valueName) {
    const QByteArray utf8 = plain.toUtf8();
    if (utf8.size() > MaxSecretBytes) {
        AppendChatLine(ColorError, QStringLiteral("The %1 is too long to be stored protected, so "
                                                  "it was not saved.")
                                       .arg(valueName));
        return std::nullopt;
    }
    const auto key = UserKey(true);
    const auto sealed = key ? Seal(*key, utf8) : std::nullopt;
    if (!sealed) {
        AppendChatLine(ColorError, QStringLiteral("The %1 could not be protected for storing, so "
                                                  "it was not saved.")
                                       .arg(valueName));
        return std::nullopt;
    }
    return ProtectedValueMarker + QString::fromLatin1(sealed->toBase64());
}

QString UnprotectSecret(const QString& stored, const QString& valueName) {
    if (!IsProtectedValue(stored))
        return stored;
    const auto decoded =
        QByteArray::fromBase64Encoding(stored.mid(ProtectedValueMarker.size()).toLatin1(),
                                       QByteArray::AbortOnBase64DecodingErrors);
    const auto key = UserKey(false);
    const auto plain = key && decoded ? Open(*key, *decoded) : std::nullopt;
    if (!plain) {
        AppendChatLine(ColorError, QStringLiteral("The stored %1 could not be decrypted (its key "
                                                  "is missing or it is damaged); it reads as "
                                                  "empty.")
                                       .arg(valueName));
        return QString();
    }
    return QString::fromUtf8(*plain);
}

QString ReadSecret(clsRegistryAccess& store, const QString& path, const QString& valueName) {
    return UnprotectSecret(store.ReadString(path, valueName, QString()), valueName);
}

bool WriteSecret(clsRegistryAccess& store, const QString& path, const QString& valueName,
                 const QString& plain) {
    const auto protectedValue = ProtectSecret(plain, valueName);
    return protectedValue && store.WriteString(path, valueName, *protectedValue);
}
