#include "connection/ConfigConnectionSettings.h"
#include "core/Globals.h"
#include "core/SecretProtection.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "platform/SettingsFolder.h"
#include "tests/support/FullDisk.h"
#include "tests/support/StoreRows.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace testsupport;

class tst_ConfigConnectionSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void adoptedPasswordIsStoredProtected();
    void withoutProfileOnlyMemoryChanges();
    void refusedStoreKeepsTheChangeInMemoryOnly();
    void unprotectablePasswordKeepsTheStoredPairWhole();

private:
    std::unique_ptr<FreshHome> home_;
    const QString configKey_ = ProfileSubkey("Main", ConfigurationKey);
};

void tst_ConfigConnectionSettings::init() {
    home_ = std::make_unique<FreshHome>();
    CreateGlobalInstances();
    Config->SetProfile("Main");
    Config->SetPassword("old-pass");
    Config->SetNewPassword("new-pass");
    RegistryAccess->CreateKey(configKey_);
}

void tst_ConfigConnectionSettings::cleanup() {
    ResetGlobalInstances();
    home_.reset();
}

void tst_ConfigConnectionSettings::adoptedPasswordIsStoredProtected() {
    ConfigConnectionSettings settings;
    QVERIFY(settings.AdoptNewPassword());
    QCOMPARE(settings.Read().Password, QString("new-pass"));
    QVERIFY(settings.Read().NewPassword.isEmpty());
    QStringList names, values;
    RegistryAccess->EnumValues(configKey_, names, values, clsRegistryAccess::AnyType);
    QCOMPARE(names, (QStringList{"Password", "NewPassword"}));
    QVERIFY(IsProtectedValue(values[0]));
    QCOMPARE(values[1], QString()); // emptied: nothing to protect
    QCOMPARE(ReadSecret(*RegistryAccess, configKey_, "Password"), QString("new-pass"));
    QCOMPARE(ReadSecret(*RegistryAccess, configKey_, "NewPassword"), QString());
}

void tst_ConfigConnectionSettings::withoutProfileOnlyMemoryChanges() {
    Config->SetProfile("");
    ConfigConnectionSettings settings;
    QVERIFY(!settings.AdoptNewPassword());
    QCOMPARE(Config->Password(), QString("new-pass"));
    QStringList names, values;
    QCOMPARE(RegistryAccess->EnumValues(configKey_, names, values, clsRegistryAccess::AnyType), 0);
}

// The bot goes on with the new password the server now has; the store keeps the old pair whole,
// and the caller learns that it did.
void tst_ConfigConnectionSettings::refusedStoreKeepsTheChangeInMemoryOnly() {
    QVERIFY(WriteConfigValue("Password") && WriteConfigValue("NewPassword"));
    const QStringList before = StoreRows();
    ConfigConnectionSettings settings;
    {
        FullDisk full;
        QVERIFY(!settings.AdoptNewPassword());
    }
    QCOMPARE(StoreRows(), before);
    QCOMPARE(ReadSecret(*RegistryAccess, configKey_, "Password"), QString("old-pass"));
    QCOMPARE(ReadSecret(*RegistryAccess, configKey_, "NewPassword"), QString("new-pass"));
    QCOMPARE(Config->Password(), QString("new-pass"));
    QVERIFY(Config->NewPassword().isEmpty());
}

// The key is lost for good while the pair is still stored as plain text, as an older version
// stored it: the new password cannot be protected, and the new password is not emptied
// without it, so the profile keeps a password that gets the bot logged on.
void tst_ConfigConnectionSettings::unprotectablePasswordKeepsTheStoredPairWhole() {
    QVERIFY(WriteSecret(*RegistryAccess, ProfileSubkey("Other", ConfigurationKey), "Password",
                        "other-pass"));
    QVERIFY(QFile::remove(QDir(SettingsFolder()).filePath("secret.key")));
    QVERIFY(RegistryAccess->WriteString(configKey_, "Password", "old-pass"));
    QVERIFY(RegistryAccess->WriteString(configKey_, "NewPassword", "new-pass"));
    const QStringList before = StoreRows();
    ChatRecorder chat;
    ConfigConnectionSettings settings;
    QVERIFY(!settings.AdoptNewPassword());
    QCOMPARE(StoreRows(), before);
    QCOMPARE(Config->Password(), QString("new-pass"));
}

QTEST_MAIN(tst_ConfigConnectionSettings)
#include "tst_ConfigConnectionSettings.moc"
