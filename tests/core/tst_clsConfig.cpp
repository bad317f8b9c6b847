// Logon settings: what a load from an empty store writes back, the trigger and product
// conversions, the write-through setters, the secrets kept protected, and the no-profile rules.
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/SecretProtection.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "platform/SettingsFolder.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>

using namespace testsupport;

namespace {

// The profile every test loads; init sets it on Config.
const QString Profile = QStringLiteral("Main");
// The profile's Configuration key, where every value of ValueRows is stored.
const QString ConfigKey = ProfileSubkey(Profile, ConfigurationKey);

// The "<missing>" default tells an absent value apart from an empty text. A value stored as a
// number also reads as "<missing>" here, since ReadString takes only text.
QString StoredText(const QString& value) {
    return RegistryAccess->ReadString(ConfigKey, value, "<missing>");
}
// -99 comes back for an absent value or for one not stored as a number.
qint32 StoredNumber(const QString& value) {
    return RegistryAccess->ReadDWORD(ConfigKey, value, -99);
}

// Every byte the store keeps on disk.
QByteArray StoreBytes() {
    QByteArray bytes;
    // Every file in the settings folder is read, not only the database, so a secret left in any
    // file beside it is found as well.
    for (const QString& name : QDir(SettingsFolder()).entryList(QDir::Files)) {
        QFile file(QDir(SettingsFolder()).filePath(name));
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    return bytes;
}

// Each configuration value's name and the member that holds it, as text.
struct ValueRow {
    // The stored value name, as WriteConfigValues writes it.
    const char* name;
    // True when the value is stored as a 32-bit number rather than as text.
    bool number;
    // Reads the matching Config member and renders it as text, with numbers and booleans in
    // decimal.
    QString (*member)(const clsConfig&);
};

QString Number(qint32 n) {
    return QString::number(n);
}

// One row per stored value, 19 in all, matching the count that a load from an empty store writes.
// The order is the one Members uses, not the order in which values reach the store.
const ValueRow ValueRows[] = {
    {"Channel", false, [](const clsConfig& c) { return c.Channel(); }},
    {"Email", false, [](const clsConfig& c) { return c.EMail(); }},
    {"NewEmail", false, [](const clsConfig& c) { return c.NewEmail(); }},
    {"NewPassword", false, [](const clsConfig& c) { return c.NewPassword(); }},
    {"Password", false, [](const clsConfig& c) { return c.Password(); }},
    {"Ping", true, [](const clsConfig& c) { return Number(c.Ping()); }},
    {"ProductID", false, [](const clsConfig& c) { return c.ProductID(); }},
    {"Server", false, [](const clsConfig& c) { return c.Server(); }},
    {"bnlsServer", false, [](const clsConfig& c) { return c.bnlsServer(); }},
    {"Trigger", false, [](const clsConfig& c) { return c.Trigger(); }},
    {"Username", false, [](const clsConfig& c) { return c.UserName(); }},
    {"Verbyte", true, [](const clsConfig& c) { return Number(c.Verbyte()); }},
    {"Cdkey", false, [](const clsConfig& c) { return c.CDKey(); }},
    {"ExpansionCdkey", false, [](const clsConfig& c) { return c.ExpansionCdkey(); }},
    {"ResetPassword", true, [](const clsConfig& c) { return Number(c.ResetPassword()); }},
    {"UseProxy", true, [](const clsConfig& c) { return Number(c.UseProxy()); }},
    {"ProxyIP", false, [](const clsConfig& c) { return c.ProxyServer(); }},
    {"ProxyPort", true, [](const clsConfig& c) { return Number(c.ProxyPort()); }},
    {"HashPath", false, [](const clsConfig& c) { return c.HashPath(); }},
};

// Every member of Config in the order of ValueRows.
QStringList Members() {
    // Reads through the global Config, so the globals must already exist.
    QStringList members;
    for (const ValueRow& row : ValueRows)
        members << row.member(*Config);
    return members;
}

// A full load: read every value, then write them all back. On an empty store this writes every
// default.
void Load() {
    ReadConfigValues();
    WriteConfigValues();
}

} // namespace

class tst_clsConfig : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadFromEmptyStoreWritesDefaults_data();
    void loadFromEmptyStoreWritesDefaults();
    void loadConvertsStoredValues();
    void everyValueReachesItsOwnMember_data();
    void everyValueReachesItsOwnMember();
    void oneValueIsWrittenAlone();
    void writeThroughSetters_data();
    void writeThroughSetters();
    void triggerAndProduct();
    void queueProfileSaysAndWrites();
    void secretsAreStoredOnlyProtected();
    void unreadableSecretsAreNamedOnceAndKept_data();
    void unreadableSecretsAreNamedOnceAndKept();
    void profileWithoutSecretsLoadsWhileTheKeyIsLost();
    void withoutProfileNothingIsReadOrWritten();

private:
    // Made in init and destroyed in cleanup after the globals, so each test starts on an empty
    // settings folder.
    std::unique_ptr<FreshHome> home_;
};

void tst_clsConfig::init() {
    // A new home comes before the globals are created, so that they open a store inside it.
    home_ = std::make_unique<FreshHome>();
    // Resets the menu items, so the mnuClan enabled state that several tests check starts from the
    // same point each time.
    ResetMenuItems();
    CreateGlobalInstances();
    // Without a profile nothing is read or written, as the last test shows.
    Config->SetProfile(Profile);
}

void tst_clsConfig::cleanup() {
    // The globals go before the home they live in.
    ResetGlobalInstances();
    home_.reset();
}

void tst_clsConfig::loadFromEmptyStoreWritesDefaults_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected"); // numbers as text; secrets unprotected
    QTest::addColumn<int>("order");
    // Type codes handed to EnumValues to list only the values of one type.
    const int text = clsRegistryAccess::TypeText, number = clsRegistryAccess::TypeDWORD;
    // In the order first written: the write-through setters while reading, then the rest.
    QTest::newRow("Channel") << "Channel" << text << "Clan Vy" << 0;
    QTest::newRow("ProductID") << "ProductID" << text << "STAR" << 1;
    QTest::newRow("Server") << "Server" << text << "useast.battle.net" << 2;
    QTest::newRow("Trigger") << "Trigger" << text << "." << 3;
    QTest::newRow("Username") << "Username" << text << "" << 4;
    QTest::newRow("UseProxy") << "UseProxy" << number << "0" << 5;
    QTest::newRow("ProxyIP") << "ProxyIP" << text << "" << 6;
    // ProxyPort's default is -1, stored as a number.
    QTest::newRow("ProxyPort") << "ProxyPort" << number << "-1" << 7;
    // From Email on, each value is first written by WriteConfigValues; the eight above are stored
    // by the write-through setters during the read.
    QTest::newRow("Email") << "Email" << text << "" << 8;
    QTest::newRow("NewEmail") << "NewEmail" << text << "" << 9;
    QTest::newRow("NewPassword") << "NewPassword" << text << "" << 10;
    QTest::newRow("Password") << "Password" << text << "" << 11;
    QTest::newRow("Ping") << "Ping" << number << "0" << 12;
    QTest::newRow("bnlsServer") << "bnlsServer" << text << "bnls.bnetdocs.org" << 13;
    QTest::newRow("Verbyte") << "Verbyte" << number << "205" << 14;
    QTest::newRow("Cdkey") << "Cdkey" << text << "" << 15;
    QTest::newRow("ExpansionCdkey") << "ExpansionCdkey" << text << "" << 16;
    QTest::newRow("ResetPassword") << "ResetPassword" << number << "0" << 17;
    QTest::newRow("HashPath") << "HashPath" << text << "" << 18;
}

void tst_clsConfig::loadFromEmptyStoreWritesDefaults() {
    QFETCH(QString, value);
    QFETCH(int, type);
    QFETCH(QString, expected);
    QFETCH(int, order);
    Load();
    QStringList names, values;
    // Exactly 19 values: every ValueRows entry and nothing more.
    QCOMPARE(RegistryAccess->EnumValues(ConfigKey, names, values, clsRegistryAccess::AnyType), 19);
    // A value's index among all values is its place in first-written order.
    QCOMPARE(names.indexOf(value), order);
    QStringList ofType;
    // This call also replaces values with the values of this type only, so the value is found by
    // its index in ofType.
    RegistryAccess->EnumValues(ConfigKey, ofType, values, type);
    QVERIFY(ofType.contains(value));
    // The default secrets are empty, stored so: nothing to protect, no key made for them.
    QCOMPARE(values[ofType.indexOf(value)], expected);
    QVERIFY(!QFile::exists(QDir(SettingsFolder()).filePath("secret.key")));
}

void tst_clsConfig::loadConvertsStoredValues() {
    // Stored values the read must convert: a two-character trigger, a lower-case product, 5 and -1
    // for booleans, and an unprotected password.
    RegistryAccess->WriteString(ConfigKey, "Trigger", "ab");
    RegistryAccess->WriteString(ConfigKey, "ProductID", "w3xp");
    RegistryAccess->WriteDWORD(ConfigKey, "ResetPassword", 5);
    RegistryAccess->WriteDWORD(ConfigKey, "UseProxy", -1);
    RegistryAccess->WriteString(ConfigKey, "Password", "plain-old");
    // Disabled first, so that enabling it can only come from the product that is read.
    SetMenuEnabled("mnuClan", false);
    ReadConfigValues();
    QCOMPARE(Config->Trigger(), QString("a"));
    // Trigger is written through while reading, so the store already holds the single character.
    QCOMPARE(StoredText("Trigger"), QString("a"));
    QCOMPARE(Config->ProductID(), QString("W3XP"));
    QCOMPARE(StoredText("ProductID"), QString("w3xp")); // written as read until the write
    // A w3xp product enables the clan menu even before it is written back.
    QVERIFY(MenuItem("mnuClan")->isEnabled());
    QVERIFY(Config->ResetPassword());
    QVERIFY(Config->UseProxy());
    // UseProxy is written through too, so the stored -1 already reads back as 1.
    QCOMPARE(StoredNumber("UseProxy"), 1);
    // A password stored unprotected is taken as it stands.
    QCOMPARE(Config->Password(), QString("plain-old"));

    WriteConfigValues();
    QCOMPARE(StoredText("ProductID"), QString("W3XP"));
    // Any nonzero number reads as true and is written back as 1.
    QCOMPARE(StoredNumber("ResetPassword"), 1);
    // The first write of all values stores the plain password protected, and the next read gives
    // the same text.
    QVERIFY(IsProtectedValue(StoredText("Password")));
    ReadConfigValues();
    QCOMPARE(Config->Password(), QString("plain-old"));
}

void tst_clsConfig::everyValueReachesItsOwnMember_data() {
    QTest::addColumn<int>("index");
    // One row per value, named by its stored name.
    for (int i = 0; i < int(std::size(ValueRows)); ++i)
        QTest::newRow(ValueRows[i].name) << i;
}

// A value stored under its name is read into its own member and into no other, and a write
// puts it back under the same name.
void tst_clsConfig::everyValueReachesItsOwnMember() {
    QFETCH(int, index);
    const ValueRow& row = ValueRows[index];
    // A read of the empty store gives every member its default.
    ReadConfigValues();
    const QStringList defaults = Members();
    // "1" serves numbers and booleans alike, since Number(true) renders as "1".
    const QString marked = row.number ? "1" : "X";
    RegistryAccess->CreateKey(ConfigKey);
    // The value is written with its own type, because each reader takes only values of its type.
    if (row.number)
        RegistryAccess->WriteDWORD(ConfigKey, row.name, 1);
    else
        RegistryAccess->WriteString(ConfigKey, row.name, marked);
    ReadConfigValues();
    QStringList expected = defaults;
    expected[index] = marked;
    QCOMPARE(Members(), expected);

    // The store is overwritten with another value before the write, so only a write of the
    // member's value can bring back the marked one.
    if (row.number)
        RegistryAccess->WriteDWORD(ConfigKey, row.name, 7);
    else
        RegistryAccess->WriteString(ConfigKey, row.name, "stale");
    WriteConfigValues();
    // Secrets are stored protected. Every text row goes through UnprotectSecret, and the check
    // relies on it giving a text stored unprotected back as it stands.
    const QString stored = row.number ? QString::number(StoredNumber(row.name))
                                      : UnprotectSecret(StoredText(row.name), row.name);
    QCOMPARE(stored, marked);
}

void tst_clsConfig::oneValueIsWrittenAlone() {
    RegistryAccess->CreateKey(ConfigKey);
    // Both values are set in memory, but only Password is named in the write.
    Config->SetPassword("pw-one");
    Config->SetCDKey("not-written");
    WriteConfigValue("Password");
    // An unknown value name writes nothing.
    WriteConfigValue("NoSuchValue");
    QStringList names, values;
    // Only one value is stored: neither the CD key nor anything for NoSuchValue was written.
    QCOMPARE(RegistryAccess->EnumValues(ConfigKey, names, values, clsRegistryAccess::AnyType), 1);
    QCOMPARE(names, QStringList{"Password"});
    // The single value written, the password, is stored protected.
    QVERIFY(IsProtectedValue(values[0]));
    QCOMPARE(UnprotectSecret(values[0], "Password"), QString("pw-one"));
    // Without a profile the write has no key to go to, so the count stays at one.
    Config->SetProfile("");
    WriteConfigValue("Cdkey");
    QCOMPARE(RegistryAccess->EnumValues(ConfigKey, names, values, clsRegistryAccess::AnyType), 1);
}

void tst_clsConfig::writeThroughSetters_data() {
    // Each row's setter, run on the global Config.
    QTest::addColumn<std::function<void(clsConfig&)>>("set");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected"); // text, or a number as text
    using F = std::function<void(clsConfig&)>;
    QTest::newRow("UserName") << F([](clsConfig& c) { c.SetUserName("Bot"); }) << "Username"
                              << "Bot";
    QTest::newRow("Server") << F([](clsConfig& c) { c.SetServer("host"); }) << "Server"
                            << "host";
    QTest::newRow("Channel") << F([](clsConfig& c) { c.SetChannel("Op Vy"); }) << "Channel"
                             << "Op Vy";
    QTest::newRow("ProxyServer") << F([](clsConfig& c) { c.SetProxyServer("10.0.0.1"); })
                                 << "ProxyIP"
                                 << "10.0.0.1";
    QTest::newRow("ProxyPort") << F([](clsConfig& c) { c.SetProxyPort(1080); }) << "ProxyPort"
                               << "1080";
    QTest::newRow("UseProxy") << F([](clsConfig& c) { c.SetUseProxy(true); }) << "UseProxy"
                              << "1";
    // Unchanged values are written all the same.
    QTest::newRow("UseProxy unchanged")
        << F([](clsConfig& c) { c.SetUseProxy(false); }) << "UseProxy"
        << "0";
    // Only the first character of a trigger is kept, both in memory and in the store.
    QTest::newRow("Trigger cut") << F([](clsConfig& c) { c.SetTrigger("!x"); }) << "Trigger"
                                 << "!";
    QTest::newRow("Trigger empty") << F([](clsConfig& c) { c.SetTrigger(""); }) << "Trigger"
                                   << "";
    // The product is stored exactly as passed, lower case included, while the member holds it
    // upper-cased.
    QTest::newRow("Product as passed")
        << F([](clsConfig& c) { c.SetProductID("star"); }) << "ProductID"
        << "star";
    // The others only store until the next write of all values.
    QTest::newRow("Password stores only")
        << F([](clsConfig& c) { c.SetPassword("pw"); }) << "Password"
        << "<missing>";
    QTest::newRow("Ping stores only") << F([](clsConfig& c) { c.SetPing(2); }) << "Ping"
                                      << "<missing>";
    QTest::newRow("HashPath stores only")
        << F([](clsConfig& c) { c.SetHashPath("/g"); }) << "HashPath"
        << "<missing>";
}

void tst_clsConfig::writeThroughSetters() {
    QFETCH(std::function<void(clsConfig&)>, set);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    RegistryAccess->CreateKey(ConfigKey);
    // Every row starts from an existing key that holds only UseProxy = 0. A setter that only keeps
    // its value in memory therefore leaves its value absent.
    RegistryAccess->WriteDWORD(ConfigKey, "UseProxy", 0);
    set(*Config);
    QStringList names, values;
    RegistryAccess->EnumValues(ConfigKey, names, values, clsRegistryAccess::AnyType);
    const qsizetype at = names.indexOf(value);
    // An absent value shows as "<missing>"; EnumValues gives numbers as decimal text.
    QCOMPARE(at < 0 ? QString("<missing>") : values[at], expected);
}

void tst_clsConfig::triggerAndProduct() {
    clsConfig& config = *Config;
    config.SetTrigger("ab");
    QCOMPARE(config.Trigger(), QString("a"));
    config.SetTrigger(QString::fromUtf8("\U0001F600!")); // one character of two code units
    // Cutting to one character keeps both code units of the first character, never just half of
    // it.
    QCOMPARE(config.Trigger(), QString::fromUtf8("\U0001F600"));
    config.SetProductID("war3");
    // Products are upper-cased, and WAR3 enables the clan menu.
    QCOMPARE(config.ProductID(), QString("WAR3"));
    QVERIFY(MenuItem("mnuClan")->isEnabled());
    config.SetProductID("star");
    QCOMPARE(config.ProductID(), QString("STAR"));
    // STAR disables the clan menu again.
    QVERIFY(!MenuItem("mnuClan")->isEnabled());
    // W3XP written in mixed case enables it too, after upper-casing.
    config.SetProductID("W3xP");
    QVERIFY(MenuItem("mnuClan")->isEnabled());
}

void tst_clsConfig::queueProfileSaysAndWrites() {
    ChatRecorder chat;
    // A queue profile that does not exist yet is still taken.
    Config->SetQProfile("Nowhere");
    QCOMPARE(Config->QProfile(), QString("Nowhere"));
    // One info line names the profile.
    QCOMPARE(chat.lines.size(), 1);
    QCOMPARE(chat.lines[0], (ChatLine{{ColorInfo, "Using Queue Profile: Nowhere"}}));
    // The name is stored as the Profile value of the Queues key.
    QCOMPARE(RegistryAccess->ReadString(QueuesKeyPrefix, "Profile", ""), QString("Nowhere"));
    // No key is made for the named queue profile.
    QVERIFY(!RegistryAccess->KeyExists(QueueProfileKey("Nowhere")));
}

void tst_clsConfig::secretsAreStoredOnlyProtected() {
    ChatRecorder chat;
    // Four distinct secret texts, so that each can be searched for in the raw files.
    Config->SetPassword("hunter2-pass");
    Config->SetNewPassword("next-pass-99");
    Config->SetCDKey("CDKEY1234567890");
    Config->SetExpansionCdkey("XPKEY1234567890");
    WriteConfigValues();
    // The raw bytes of the store files, searched for the plain secrets.
    const QByteArray onDisk = StoreBytes();
    for (const char* secret :
         {"hunter2-pass", "next-pass-99", "CDKEY1234567890", "XPKEY1234567890"})
        QVERIFY2(!onDisk.contains(secret), secret);
    // New globals keep nothing of the old ones in memory, so the values below come back from the
    // store only.
    ResetGlobalInstances();
    CreateGlobalInstances();
    Config->SetProfile(Profile);
    ReadConfigValues();
    QCOMPARE(Config->Password(), QString("hunter2-pass"));
    QCOMPARE(Config->NewPassword(), QString("next-pass-99"));
    QCOMPARE(Config->CDKey(), QString("CDKEY1234567890"));
    QCOMPARE(Config->ExpansionCdkey(), QString("XPKEY1234567890"));
    // No chat line shows a secret's text.
    for (const QString& text : chat.Texts())
        QVERIFY(!text.contains("hunter2") && !text.contains("KEY123"));
}

void tst_clsConfig::unreadableSecretsAreNamedOnceAndKept_data() {
    QTest::addColumn<QString>("loss");
    QTest::addColumn<QString>("why");
    // Each row removes the key file. "damaged" then writes five bytes in its place, and "other"
    // writes 32 bytes of another content.
    QTest::newRow("key file gone") << "gone"
                                   << "that protects them is missing";
    QTest::newRow("key file damaged") << "damaged"
                                      << "cannot be read or is damaged";
    QTest::newRow("another key") << "other"
                                 << "protected with another key file";
}

// A lost key must cost neither the stored password nor the CD key: the load names every
// secret it cannot read in one line, and its write-back leaves their stored text as it was.
void tst_clsConfig::unreadableSecretsAreNamedOnceAndKept() {
    QFETCH(QString, loss);
    QFETCH(QString, why);
    // Non-empty secrets, so the write makes a key file and protects them.
    Config->SetPassword("hunter2");
    Config->SetCDKey("1234567890123");
    WriteConfigValues();
    // The protected texts as stored, kept to show that the failed load leaves them as they were.
    const QString password = StoredText("Password"), cdkey = StoredText("Cdkey");
    const QString keyFile = QDir(SettingsFolder()).filePath("secret.key");
    QVERIFY(QFile::remove(keyFile));
    if (loss == "damaged") {
        QFile file(keyFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("short");
    }
    if (loss == "other") { // someone else's key
        QFile file(keyFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(32, 'z'));
    }

    ChatRecorder chat;
    Load();
    // One line in all, naming both unreadable values.
    QCOMPARE(chat.lines.size(), 1);
    QCOMPARE(chat.lines[0][0].color, ColorError);
    const QString line = chat.Texts()[0];
    QVERIFY2(line.startsWith("The stored Password and Cdkey cannot be read: ") &&
                 line.contains(why),
             qPrintable(line));
    // The line names the values, never their text.
    QVERIFY(!line.contains("hunter2"));
    // The unreadable password leaves the member empty.
    QCOMPARE(Config->Password(), QString());
    // The write-back in Load keeps the password's stored protected text unchanged.
    QCOMPARE(StoredText("Password"), password);
    QCOMPARE(StoredText("Cdkey"), cdkey);
    // A lost key file is not made again, while a damaged or foreign one is left in place.
    QCOMPARE(QFile::exists(keyFile), loss != "gone");
}

// A lost key costs nothing where there is no secret: a profile without one loads without a word
// and makes no key, whatever the lost key protected elsewhere.
void tst_clsConfig::profileWithoutSecretsLoadsWhileTheKeyIsLost() {
    // Another profile's password makes the key file, which is then removed. The key is lost while
    // Main holds no secret.
    QVERIFY(WriteSecret(*RegistryAccess, ProfileSubkey("Other", ConfigurationKey),
                        SecretValuePassword, "hunter2"));
    const QString keyFile = QDir(SettingsFolder()).filePath("secret.key");
    QVERIFY(QFile::remove(keyFile));
    ChatRecorder chat;
    Load();
    // No line at all appears, since nothing in Main needed the key.
    QVERIFY2(chat.lines.isEmpty(), qPrintable(chat.Texts().join('\n')));
    for (const char* secret : {"Password", "NewPassword", "Cdkey", "ExpansionCdkey"})
        QCOMPARE(StoredText(secret), QString());
    // The load made no key file for the empty secrets.
    QVERIFY(!QFile::exists(keyFile));
}

void tst_clsConfig::withoutProfileNothingIsReadOrWritten() {
    ChatRecorder chat;
    // An empty profile name means no profile.
    Config->SetProfile("");
    ReadConfigValues();
    WriteConfigValues();
    // One error line for the read and one for the write.
    QCOMPARE(chat.lines.size(), 2);
    QCOMPARE(chat.lines[0][0].color, ColorError);
    QVERIFY(chat.Texts()[0].startsWith("Cannot load null configuration profile."));
    QVERIFY(chat.Texts()[1].startsWith("Cannot write to null configuration profile."));
    // The read left the members in their empty state.
    QVERIFY(Config->Channel().isEmpty());

    // Setters still change the members in memory and the clan menu.
    Config->SetUserName("Bot");
    Config->SetProductID("w3xp");
    QCOMPARE(Config->UserName(), QString("Bot"));
    QVERIFY(MenuItem("mnuClan")->isEnabled());
    // Nothing under the Profiles key reaches the store.
    QVERIFY(!RegistryAccess->KeyExists("HKCU\\Software\\Quorvanel\\Profiles"));
}

QTEST_MAIN(tst_clsConfig)
#include "tst_clsConfig.moc"
