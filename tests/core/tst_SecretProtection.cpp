// Protection of the stored secrets: round trips through the store, plain text read as it is,
// damaged or foreign values read as empty with one error line, and the per-user key file.
#include "core/SecretProtection.h"
#include "core/SettingsTree.h"
#include "core/clsRegistryAccess.h"
#include "platform/SettingsFolder.h"
#include "tests/support/CryptoLibraryFrom.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

const QString ConfigKey = QStringLiteral("HKCU\\Software\\Quorvanel\\Profiles\\P\\Configuration");

QString KeyFile() {
    return QDir(SettingsFolder()).filePath("secret.key");
}

} // namespace

class tst_SecretProtection : public QObject {
    Q_OBJECT
private slots:
    void roundTripsThroughTheStore_data();
    void roundTripsThroughTheStore();
    void plainTextReadsUnchanged();
    void undecryptableReadsEmpty_data();
    void undecryptableReadsEmpty();
    void refusesSecretTooLongToReadBack();
    void keyFileIsMadeOnceOwnerOnly();
    void noNewKeyWhileValuesNeedTheLostOne();
    void emptyWriteKeepsAnUndecryptableValue();
    void newKeyGivesUpWhatTheLostKeyProtected_data();
    void newKeyGivesUpWhatTheLostKeyProtected();
    void withoutLibcryptoNothingIsProtectedOrRead();
};

void tst_SecretProtection::roundTripsThroughTheStore_data() {
    QTest::addColumn<QString>("secret");
    QTest::newRow("empty") << "";
    QTest::newRow("password") << "hunter2";
    QTest::newRow("cd key") << "ABCD-EFGH-JKLM-NPQR-TVWX-YZ";
    QTest::newRow("blanks kept") << "  two leading";
    QTest::newRow("non-ASCII") << QString::fromUtf8("p\u00e4ssw\u00f6rd\u00df");
    QTest::newRow("120 characters") << QString(120, 'k');
    QTest::newRow("longest that fits") << QString(MaxSecretBytes, 'k');
}

void tst_SecretProtection::roundTripsThroughTheStore() {
    QFETCH(QString, secret);
    testsupport::FreshHome home;
    testsupport::ChatRecorder chat;
    clsRegistryAccess reg;
    QVERIFY(WriteSecret(reg, ConfigKey, SecretValuePassword, secret));
    const QString stored = reg.ReadString(ConfigKey, SecretValuePassword, "missing");
    QVERIFY(stored.size() <= clsRegistryAccess::MaxTextLength);
    QCOMPARE(ReadSecret(reg, ConfigKey, SecretValuePassword), secret);
    QVERIFY(chat.lines.isEmpty());
    // The empty secret has nothing to protect: stored empty, it needs no key, so a lost key
    // never leaves it unreadable.
    QCOMPARE(IsProtectedValue(stored), !secret.isEmpty());
    QCOMPARE(QFile::exists(KeyFile()), !secret.isEmpty());
    if (secret.isEmpty())
        return;
    if (secret.size() > 3)
        QVERIFY(!stored.contains(secret));
    // A fresh nonce each time: the same secret never gives the same stored text.
    QCOMPARE(ProtectSecret(reg, secret, "x").value_or(stored) == stored, false);
}

void tst_SecretProtection::plainTextReadsUnchanged() {
    testsupport::FreshHome home;
    testsupport::ChatRecorder chat;
    clsRegistryAccess reg;
    QVERIFY(reg.WriteString(ConfigKey, SecretValueCdkey, "plain-key"));
    QCOMPARE(ReadSecret(reg, ConfigKey, SecretValueCdkey), QString("plain-key"));
    QCOMPARE(UnprotectSecret("{QVSEC", "x"), QString("{QVSEC"));
    QVERIFY(chat.lines.isEmpty());
    QVERIFY(!QFile::exists(KeyFile())); // reading never makes a key
}

void tst_SecretProtection::undecryptableReadsEmpty_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("flipped character") << "flip";
    QTest::newRow("cut short") << "cut";
    QTest::newRow("not base64") << "garbage";
    QTest::newRow("marker only") << "marker";
    QTest::newRow("another user's key") << "rekey";
    QTest::newRow("key file gone") << "nokey";
    QTest::newRow("key file damaged") << "badkey";
}

void tst_SecretProtection::undecryptableReadsEmpty() {
    QFETCH(QString, damage);
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    const QString secret = "hunter2";
    QString stored = ProtectSecret(reg, secret, SecretValuePassword).value();
    if (damage == "flip") {
        const int at = stored.size() - 5;
        stored[at] = stored[at] == 'A' ? 'B' : 'A';
    } else if (damage == "cut") {
        stored.chop(8);
    } else if (damage == "garbage") {
        stored = ProtectedValueMarker + "not*base64!";
    } else if (damage == "marker") {
        stored = ProtectedValueMarker;
    } else {
        QVERIFY(QFile::remove(KeyFile()));
        if (damage == "rekey")
            QVERIFY(ProtectSecret(reg, "other", "x").has_value()); // makes a new key
        if (damage == "badkey") {
            QFile file(KeyFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("short");
        }
    }
    QVERIFY(reg.WriteString(ConfigKey, SecretValuePassword, stored));

    testsupport::ChatRecorder chat;
    QCOMPARE(ReadSecret(reg, ConfigKey, SecretValuePassword), QString());
    QCOMPARE(chat.lines.size(), 1);
    QCOMPARE(chat.lines[0].size(), 1);
    QCOMPARE(chat.lines[0][0].color, ColorError);
    QVERIFY(chat.lines[0][0].text.contains(SecretValuePassword));
    QVERIFY(!chat.lines[0][0].text.contains(secret));
}

void tst_SecretProtection::refusesSecretTooLongToReadBack() {
    testsupport::FreshHome home;
    testsupport::ChatRecorder chat;
    clsRegistryAccess reg;
    QVERIFY(WriteSecret(reg, ConfigKey, SecretValueCdkey, "old"));
    const QString tooLong(MaxSecretBytes + 1, 'k');
    QVERIFY(!WriteSecret(reg, ConfigKey, SecretValueCdkey, tooLong));
    QCOMPARE(ReadSecret(reg, ConfigKey, SecretValueCdkey), QString("old"));
    QCOMPARE(chat.lines.size(), 1);
    QCOMPARE(chat.lines[0][0].color, ColorError);
    QVERIFY(!chat.lines[0][0].text.contains(tooLong));
    // Counted in UTF-8 bytes: 78 two-byte characters are 156 bytes.
    QVERIFY(!ProtectSecret(reg, QString(78, QChar(0x00e4)), "x").has_value());
}

void tst_SecretProtection::keyFileIsMadeOnceOwnerOnly() {
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    QVERIFY(ProtectSecret(reg, "a", "x").has_value());
    QFile file(KeyFile());
    QCOMPARE(file.size(), 32);
    QCOMPARE(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray key = file.readAll();
    file.close();
    const QString stored = ProtectSecret(reg, "b", "x").value();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), key);
    QCOMPARE(UnprotectSecret(stored, "x"), QString("b"));
    QCOMPARE(QDir(SettingsFolder()).entryList({"secret.key*"}, QDir::Files),
             QStringList{"secret.key"}); // no temporary file left behind
    // A key file found wider is narrowed when it is next read.
    QVERIFY(
        QFile::setPermissions(KeyFile(), file.permissions() | QFile::ReadGroup | QFile::ReadOther));
    QCOMPARE(UnprotectSecret(stored, "x"), QString("b"));
    QCOMPARE(QFile::permissions(KeyFile()) & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
}

// Values protected with a key file that went missing stay readable once it is back: no new key
// takes its place meanwhile.
void tst_SecretProtection::noNewKeyWhileValuesNeedTheLostOne() {
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    QVERIFY(WriteSecret(reg, ConfigKey, SecretValuePassword, "hunter2"));
    QFile file(KeyFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray key = file.readAll();
    file.close();
    QVERIFY(QFile::remove(KeyFile()));

    testsupport::ChatRecorder chat;
    QVERIFY(!WriteSecret(reg, ConfigKey, SecretValueCdkey, "1234567890123"));
    QVERIFY(!QFile::exists(KeyFile()));
    QCOMPARE(chat.lines.size(), 1);
    QCOMPARE(chat.lines[0][0].color, ColorError);
    QVERIFY(chat.lines[0][0].text.contains(QDir::toNativeSeparators(KeyFile())));
    QVERIFY(!chat.lines[0][0].text.contains("1234567890123"));

    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(key);
    file.close();
    QCOMPARE(ReadSecret(reg, ConfigKey, SecretValuePassword), QString("hunter2"));
}

void tst_SecretProtection::emptyWriteKeepsAnUndecryptableValue() {
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    QVERIFY(WriteSecret(reg, ConfigKey, SecretValuePassword, "hunter2"));
    const QString stored = reg.ReadString(ConfigKey, SecretValuePassword, {});
    QVERIFY(QFile::remove(KeyFile()));
    QFile other(KeyFile()); // another user's key
    QVERIFY(other.open(QIODevice::WriteOnly));
    QCOMPARE(other.write(QByteArray(32, 'z')), 32);
    other.close();
    QVERIFY(WriteSecret(reg, ConfigKey, SecretValuePassword, QString()));
    QCOMPARE(reg.ReadString(ConfigKey, SecretValuePassword, {}), stored);
    // A secret set anew replaces it.
    QVERIFY(WriteSecret(reg, ConfigKey, SecretValuePassword, "fresh"));
    QCOMPARE(ReadSecret(reg, ConfigKey, SecretValuePassword), QString("fresh"));
}

void tst_SecretProtection::newKeyGivesUpWhatTheLostKeyProtected_data() {
    QTest::addColumn<QString>("keyFile"); // as found when a new key is asked for
    QTest::newRow("gone") << "gone";
    QTest::newRow("damaged") << "damaged";
    QTest::newRow("still there") << "there";
}

// Every value protected with the lost key is emptied, wherever it is stored and however it
// reads as protected; plain values stay. With the key file still readable nothing is done.
void tst_SecretProtection::newKeyGivesUpWhatTheLostKeyProtected() {
    QFETCH(QString, keyFile);
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    const QString other = "HKCU\\Software\\Quorvanel\\Profiles\\Q\\Configuration";
    QVERIFY(WriteSecret(reg, ConfigKey, SecretValuePassword, "hunter2"));
    QVERIFY(reg.WriteString(other, SecretValueCdkey, "  " + ProtectSecret(reg, "k", "x").value()));
    QVERIFY(reg.WriteString(other, SecretValuePassword, "plain"));
    QFile file(KeyFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray key = file.readAll();
    file.close();
    if (keyFile != "there")
        QVERIFY(QFile::remove(KeyFile()));
    if (keyFile == "damaged") {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("short");
        file.close();
    }
    QVERIFY(CanProtectSecrets(reg) == (keyFile == "there"));

    testsupport::ChatRecorder chat;
    QCOMPARE(StartNewSecretKey(reg), std::optional<QString>());
    QVERIFY(chat.lines.isEmpty());
    QVERIFY(CanProtectSecrets(reg));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray now = file.readAll();
    file.close();
    QCOMPARE(now.size(), 32);
    QCOMPARE(now == key, keyFile == "there");
    QCOMPARE(ReadSecret(reg, ConfigKey, SecretValuePassword),
             keyFile == "there" ? QString("hunter2") : QString());
    QCOMPARE(ReadSecret(reg, other, SecretValueCdkey),
             keyFile == "there" ? QString("k") : QString());
    QCOMPARE(reg.ReadString(other, SecretValuePassword, "-"), QString("plain"));
    QCOMPARE(QDir(SettingsFolder()).entryList({"secret.key*"}, QDir::Files),
             QStringList{"secret.key"});
    QVERIFY(WriteSecret(reg, ConfigKey, SecretValueNewPassword, "fresh"));
    QCOMPARE(ReadSecret(reg, ConfigKey, SecretValueNewPassword), QString("fresh"));
}

// Without libcrypto a secret is neither protected nor read, each said as for any secret that
// cannot be, and what is stored stays for when the library is back.
void tst_SecretProtection::withoutLibcryptoNothingIsProtectedOrRead() {
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    QVERIFY(WriteSecret(reg, ConfigKey, SecretValuePassword, "hunter2"));
    {
        testsupport::CryptoLibraryFrom crypto("libcrypto-missing.so.3");
        testsupport::ChatRecorder chat;
        QVERIFY(!WriteSecret(reg, ConfigKey, SecretValueCdkey, "1234567890123"));
        QCOMPARE(ReadSecret(reg, ConfigKey, SecretValuePassword), QString());
        QCOMPARE(chat.Texts(),
                 (QStringList{QString("The %1 could not be protected for storing, so it was not "
                                      "saved.")
                                  .arg(SecretValueCdkey),
                              UnreadableSecretsLine({SecretValuePassword},
                                                    SecretFailure::WrongKeyOrDamaged)}));
    }
    QCOMPARE(ReadSecret(reg, ConfigKey, SecretValuePassword), QString("hunter2"));
    QCOMPARE(reg.ReadString(ConfigKey, SecretValueCdkey, "none"), QString("none"));
}

QTEST_GUILESS_MAIN(tst_SecretProtection)
#include "tst_SecretProtection.moc"
