// The three text exports through the Export items: the file's exact bytes (frame, masked
// secrets, CR LF, the 8-bit code page), the clan members by rank, and nothing written when the
// box is cancelled or the file cannot be written.
#include "channel/ChannelUsers.h"
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/clsConfig.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/main/WindowRecorders.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace testsupport;

namespace {

// Builds the header every export starts with: the title, a "Created:" line with the fixed date and
// time in the system locale's short formats, and 61 dashes, each line ended by CR LF.
QByteArray Frame(const QByteArray& title) {
    const QLocale system = QLocale::system();
    const QString created = "Created: " + system.toString(QDate(2026, 1, 1), QLocale::ShortFormat) +
                            " at " + system.toString(QTime(12, 0), QLocale::ShortFormat);
    // toLatin1 keeps the Created line in single bytes, matching the 8-bit file.
    return title + "\r\n" + created.toLatin1() + "\r\n" + QByteArray(61, '-') + "\r\n";
}

QByteArray Read(const QString& path) {
    QFile file(path);
    // "<missing>" stands for a file that cannot be opened, so a file never written differs from
    // every expected content, the empty body included.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class tst_TextExports : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void configurationMasksSecrets();
    void channelList_data();
    void channelList();
    void clanMembersByRank();
    void saveBoxFolderAndExtension_data();
    void saveBoxFolderAndExtension();
    void cancelledOrUnnamedWritesNothing_data();
    void cancelledOrUnnamedWritesNothing();
    void unwritableFileIsSaid();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();

private:
    // Runs the item with the save box answering `path`; the bytes written there.
    QByteArray Export(const char* item, const QString& path);

    // Made in this order by init and destroyed in reverse by cleanup, so each test gets a fresh
    // home, clock, window, scripted prompts and chat record.
    std::unique_ptr<FreshHome> home_;
    std::unique_ptr<ScopedClock> clock_;
    std::unique_ptr<frmMain> window_;
    std::unique_ptr<ScriptedPrompts> prompts_;
    std::unique_ptr<ChatRecorder> chat_;
};

void tst_TextExports::init() {
    home_ = std::make_unique<FreshHome>();
    clock_ = std::make_unique<ScopedClock>();
    ResetMenuItems();
    CreateGlobalInstances();
    ClearChannelUsers();
    window_ = std::make_unique<frmMain>();
    prompts_ = std::make_unique<ScriptedPrompts>();
    chat_ = std::make_unique<ChatRecorder>();
}

void tst_TextExports::cleanup() {
    chat_.reset();
    prompts_.reset();
    window_.reset();
    ClearChannelUsers();
    ResetGlobalInstances();
    clock_.reset();
    home_.reset();
}

QByteArray tst_TextExports::Export(const char* item, const QString& path) {
    // The scripted save box answers with path; the file there is read back, or "<missing>" when
    // nothing was written.
    prompts_->saveFileName = path;
    MenuItem(item)->trigger();
    return Read(path);
}

void tst_TextExports::configurationMasksSecrets() {
    Config->SetProfile("Test");
    Config->SetUserName("Bot");
    // However long the secret, the export shows exactly eight asterisks; the four-character
    // expansion key gets eight too, while the empty CD key stays empty.
    Config->SetPassword("a much longer secret than eight");
    Config->SetEMail("owner@caf\u00e9.example");
    Config->SetNewEmail("");
    Config->SetChannel("Op Bot");
    Config->SetCDKey("");
    Config->SetExpansionCdkey("1234");
    Config->SetProductID("WAR3");
    Config->SetServer("127.0.0.1");
    Config->SetTrigger("!");
    // 205 is written in hex as "CD".
    Config->SetVerbyte(205);
    Config->SetbnlsServer("bnls.example");
    Config->SetProxyServer("proxy.example");
    // The port -1 is written as it stands, and true for Use Proxy as 1.
    Config->SetProxyPort(-1);
    Config->SetUseProxy(true);
    const QString path = home_->Path() + "/config.txt";
    QCOMPARE(Export("mnuCurrentConfig", path), Frame("Quorvanel Profile Configuration") +
                                                   "Username = Bot\r\n"
                                                   "Password = ********\r\n"
                                                   "New Password = \r\n"
                                                   "E-Mail = owner@caf\xE9.example\r\n"
                                                   "New E-Mail = \r\n"
                                                   "Channel = Op Bot\r\n"
                                                   "CDKey = \r\n"
                                                   "Expansion CDKey = ********\r\n"
                                                   "ProductID = WAR3\r\n"
                                                   "Server = 127.0.0.1\r\n"
                                                   "Trigger = !\r\n"
                                                   "Verbyte = CD\r\n"
                                                   "BNLS Server = bnls.example\r\n"
                                                   "Proxy Server = proxy.example\r\n"
                                                   "Proxy Port = -1\r\n"
                                                   "Use Proxy = 1\r\n");
    // value(0) gives an empty call when no box was opened, so the compare fails instead of reading
    // past the list.
    QCOMPARE(prompts_->calls.value(0).title, QString("Save Configuration to ..."));
    // A successful export writes nothing to chat.
    QVERIFY(chat_->lines.isEmpty());
}

void tst_TextExports::channelList_data() {
    QTest::addColumn<QList<ChannelUser>>("users");
    QTest::addColumn<QByteArray>("body");
    // An empty channel gives the header alone.
    QTest::newRow("empty") << QList<ChannelUser>{} << QByteArray();
    // Each user becomes one line in list order, not sorted: the seventh field, then the second and
    // third fields in decimal (0x30 as 48) and the sixth; the first field is not written.
    QTest::newRow("users in list order")
        << QList<ChannelUser>{{"Zed", 32, 2, 0, 0, "3RAW 1R3W 0 QV", "Zed"},
                              {"Carl", -1, 0x30, 0, 0, "PX2D", "Ann*Carl"}}
        << QByteArray("Zed (32, 2, 3RAW 1R3W 0 QV)\r\nAnn*Carl (-1, 48, PX2D)\r\n");
}

void tst_TextExports::channelList() {
    QFETCH(QList<ChannelUser>, users);
    QFETCH(QByteArray, body);
    for (const ChannelUser& user : users)
        AddChannelUser(user);
    QCOMPARE(Export("mnuExpChannelList", home_->Path() + "/channel.txt"),
             Frame("Quorvanel Exported Channel List") + body);
    QCOMPARE(prompts_->calls.value(0).title, QString("Save Channel List to ..."));
}

void tst_TextExports::clanMembersByRank() {
    HandOnRecorder clan;
    const QString path = home_->Path() + "/clan.txt";
    // With no clan members the export is the header alone.
    QCOMPARE(Export("mnuExpClanMembersList", path), Frame("Quorvanel Exported Clan Members List"));
    // Members come out by ascending rank and keep list order within a rank: Carl 0, Bob 1, Dan 1,
    // Fay 3, Alice 4; Eve with 7 does not appear.
    clan.members = {{"Alice", 4}, {"Bob", 1}, {"Carl", 0}, {"Dan", 1}, {"Eve", 7}, {"Fay", 3}};
    QCOMPARE(Export("mnuExpClanMembersList", path),
             Frame("Quorvanel Exported Clan Members List") +
                 "Carl (New Peon)\r\nBob (Peon)\r\nDan (Peon)\r\nFay (Shaman)\r\n"
                 "Alice (Chieftain)\r\n");
    QCOMPARE(prompts_->calls.value(0).title, QString("Save Clan Members List to ..."));
}

void tst_TextExports::saveBoxFolderAndExtension_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "channel"
                                  << "channel.txt";
    // A trailing dot counts as no extension: "channel." is written as "channel.txt", not
    // "channel..txt".
    QTest::newRow("a dot at the end") << "channel."
                                      << "channel.txt";
    QTest::newRow("text file") << "channel.txt"
                               << "channel.txt";
    QTest::newRow("another extension") << "channel.log"
                                       << "channel.log";
}

// The save box first opens in the user's home folder, then in the folder last exported to; a
// name without an extension is written as a text file.
void tst_TextExports::saveBoxFolderAndExtension() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    const QDir folder(home_->Path() + "/exports");
    // mkpath creates the folder, and any missing parent, inside the fresh home.
    QVERIFY(folder.mkpath("."));
    prompts_->saveFileName = folder.filePath(typed);
    MenuItem("mnuExpChannelList")->trigger();
    // Only the written name is there, so no file under the typed name was left beside it.
    QCOMPARE(folder.entryList(QDir::Files), QStringList{written});
    QCOMPARE(Read(folder.filePath(written)), Frame("Quorvanel Exported Channel List"));
    // With no answer the second box is left unanswered, which still records the folder it opened
    // in.
    prompts_->saveFileName.reset();
    MenuItem("mnuCurrentConfig")->trigger();
    // The first box opens in the home folder, the second in the folder last exported to.
    QCOMPARE(prompts_->saveStartFolders, (QStringList{QDir::homePath(), folder.path()}));
    QVERIFY(chat_->lines.isEmpty());
}

void tst_TextExports::cancelledOrUnnamedWritesNothing_data() {
    QTest::addColumn<std::optional<QString>>("answer");
    // An empty optional stands for a cancelled box, an empty string for a box confirmed with no
    // name.
    QTest::newRow("cancelled") << std::optional<QString>();
    QTest::newRow("no name") << std::optional<QString>(QString());
}

void tst_TextExports::cancelledOrUnnamedWritesNothing() {
    QFETCH(std::optional<QString>, answer);
    const QString earlier = home_->Path() + "/channel.txt";
    // A first export leaves a file whose bytes must stay as they are.
    const QByteArray written = Export("mnuExpChannelList", earlier);
    // A new user would change the export, so equal bytes afterwards prove nothing was written.
    AddChannelUser({"Zed", 1, 0, 0, 0, "RATS", "Zed"});
    prompts_->saveFileName = answer;
    MenuItem("mnuExpChannelList")->trigger();
    QCOMPARE(Read(earlier), written);
    // Neither cancelling nor an empty name writes an error line.
    QVERIFY(chat_->lines.isEmpty());
}

void tst_TextExports::unwritableFileIsSaid() {
    const QString path = home_->Path() + "/no such folder/channel.txt";
    // The folder does not exist, so no file can be created.
    QCOMPARE(Export("mnuExpChannelList", path), QByteArray("<missing>"));
    QCOMPARE(chat_->lines.size(), 1);
    QCOMPARE(chat_->lines[0][0].color, ColorError);
    // One error line in ColorError, starting "Could not write ".
    QVERIFY(chat_->Texts()[0].startsWith("Could not write "));
}

void tst_TextExports::fullDiskKeepsTheOldFile_data() {
    QTest::addColumn<int>("room"); // bytes a file may grow to, as on a disk that fills up
    QTest::newRow("no room") << 0;
    QTest::newRow("room for part of it") << 100;
}

// The file may not grow past `room`: the export says why it failed, the file written before
// stays whole, and no half-written copy is left beside it.
void tst_TextExports::fullDiskKeepsTheOldFile() {
    QFETCH(int, room);
    const QDir folder(home_->Path() + "/exports");
    QVERIFY(folder.mkpath("."));
    const QString path = folder.filePath("channel.txt");
    // before holds the header-only file from an empty channel.
    const QByteArray before = Export("mnuExpChannelList", path);
    // Twenty users make the export longer than 100 bytes, so both rows run out of room partway.
    for (int i = 0; i < 20; ++i)
        AddChannelUser({"User" + QString::number(i), i, 0, 0, 0, "RATS 0 0 0", ""});
    // With SIGXFSZ ignored, a write past the size limit fails with EFBIG instead of ending the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit normal{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &normal), 0);
    rlimit limited = normal;
    // The soft limit caps the size of any file this process writes.
    limited.rlim_cur = rlim_t(room);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    prompts_->saveFileName = path;
    MenuItem("mnuExpChannelList")->trigger();
    // Restored before any check, so a failing compare does not leave the limit in place for later
    // tests.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &normal), 0);
    QCOMPARE(Read(path), before);
    // Listing hidden files as well checks that no temporary copy, even a dot file, was left.
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList{"channel.txt"});
    QCOMPARE(chat_->lines.size(), 1);
    QCOMPARE(chat_->lines[0][0].color, ColorError);
    // The message names the path with native separators, then the C library's text for EFBIG
    // decoded from the local 8-bit encoding.
    QCOMPARE(chat_->Texts()[0], "Could not write " + QDir::toNativeSeparators(path) + ": " +
                                    QString::fromLocal8Bit(std::strerror(EFBIG)));
}

QTEST_MAIN(tst_TextExports)
#include "tst_TextExports.moc"
