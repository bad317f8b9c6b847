// The update check through the main window: start-up fetches the version document from a
// loopback HTTP server over the network code the program uses, and the hourly timer checks
// again every 60th tick.
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/clsRegistryAccess.h"
#include "platform/Http.h"
#include "tests/fakes/FakeHttpServer.h"
#include "tests/fakes/TestAddress.h"
#include "tests/support/TestSupport.h"
#include "ui/main/frmMain.h"

#include <QTest>
#include <QTimer>

using namespace testsupport;

namespace {

// The program's own fetcher, counting the fetches that have finished.
class CountingHttp : public IHttp {
public:
    // Installs itself as the program's fetcher while it lives, so it must exist before the window
    // whose start-up fetch it is to count.
    CountingHttp() { SetHttp(this); }
    ~CountingHttp() override { SetHttp(nullptr); }
    // Finished is counted after the caller's callback returns, so once it reads 1 the announcement
    // is already in the chat.
    void Fetch(const QUrl& url, qsizetype maxBytes, Done done) override {
        ++started;
        network_.Fetch(url, maxBytes, [this, done](std::optional<QByteArray> document) {
            done(std::move(document));
            ++finished;
        });
    }
    int started = 0;
    int finished = 0;

private:
    NetworkHttp network_{5000};
};

const QString Outdated = "Your version of Quorvanel is outdated!";

} // namespace

class tst_frmMain_Update : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startupAnnouncesOnlyAnotherVersion_data();
    void startupAnnouncesOnlyAnotherVersion();
    void timerChecksFirstThenEveryHour();

private:
    std::unique_ptr<FreshHome> home_;
    std::unique_ptr<ScopedClock> clock_;
};

// A fresh home, clock and set of globals for each test, taken down in reverse order by cleanup.
void tst_frmMain_Update::init() {
    home_ = std::make_unique<FreshHome>();
    clock_ = std::make_unique<ScopedClock>();
    CreateGlobalInstances();
}

void tst_frmMain_Update::cleanup() {
    ResetGlobalInstances();
    clock_.reset();
    home_.reset();
}

void tst_frmMain_Update::startupAnnouncesOnlyAnotherVersion_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("announced");
    // Expected after the load message: a rule of 83 dashes, the warning, the new version, a
    // heading and the change.
    const QStringList newer{QString(83, '-'), Outdated, "Quorvanel v0.0.9.0 is available!",
                            "Changes made in this version:", "Clan pane"};
    QTest::newRow("newer version")
        << QByteArray("\xA4\nversion=0.0.9.0\nchanges=Clan pane\n") << newer;
    QTest::newRow("own version, LF") << QByteArray("\xA4\nversion=0.0.8.543\n") << QStringList{};
    QTest::newRow("own version, CR LF")
        << QByteArray("\xA4\r\nversion=0.0.8.543\r\n") << QStringList{};
    // Starts with a valid newer version, yet the expected chat is empty: the 100000 filler bytes
    // alone keep it from being announced.
    QTest::newRow("too large") << QByteArray("\xA4\nversion=0.0.9.0\n") + QByteArray(100000, '#')
                               << QStringList{};
}

void tst_frmMain_Update::startupAnnouncesOnlyAnotherVersion() {
    QFETCH(QByteArray, document);
    QFETCH(QStringList, announced);
    fakes::FakeHttpServer server;
    // Static across rows, so each row's server takes a test address that no earlier row used.
    static int nextAddress = 1;
    QVERIFY(server.Listen(QHostAddress(fakes::TestAddress(nextAddress++))));
    server.document = document;
    // Set before the window loads, so the start-up check asks this server.
    RegistryAccess->WriteString(SettingsRootKey, RootValueUpdateServer, server.HostAndPort());
    CountingHttp http;
    ScriptedPrompts prompts;
    frmMain window;
    ChatRecorder chat;
    // The fetch starts within Form_Load but finishes later, hence the wait of up to 10 seconds.
    QVERIFY(window.Form_Load());
    QCOMPARE(http.started, 1);
    QTRY_COMPARE_WITH_TIMEOUT(http.finished, 1, 10000);
    QCOMPARE(server.paths, QList<QByteArray>{"/quorvanel.version.txt"});
    const QStringList texts = chat.Texts();
    const qsizetype loaded =
        texts.indexOf("Optimized memory usage by minimizing and restoring the window.");
    QVERIFY(loaded >= 0);
    // Lines logged before the load message are ignored; for the rows expecting nothing, the tail
    // must be empty.
    QCOMPARE(texts.mid(loaded + 1), announced);
}

void tst_frmMain_Update::timerChecksFirstThenEveryHour() {
    frmMain window;
    // Stopped so that only the calls below tick it; a check shows as a new recorded URL, expected
    // at calls 1, 61 and 121.
    window.tmrUpdate->stop();
    QList<int> checks;
    RecordingHttp http;
    for (int call = 1; call <= 130; ++call) {
        const qsizetype before = http.urls.size();
        window.tmrUpdate_Timer();
        if (http.urls.size() > before)
            checks << call;
    }
    QCOMPARE(checks, (QList<int>{1, 61, 121}));
}

QTEST_MAIN(tst_frmMain_Update)
#include "tst_frmMain_Update.moc"
