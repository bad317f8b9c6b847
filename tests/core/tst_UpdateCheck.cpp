// The version document and where it is fetched from: which lines a document prints, which
// documents print nothing, and the update-server setting that names the host.
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/UpdateCheck.h"
#include "core/clsRegistryAccess.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using namespace testsupport;

namespace {

// Every accepted document begins with this one byte, followed by a line end; each row appends its
// lines to it, and a document that does not start with it prints nothing.
const QByteArray Mark("\xA4");
// The first line of every announcement: 83 dashes in the info colour.
const ChatLine Rule{{ColorInfo, QString(83, '-')}};
const ChatLine Outdated{{ColorError, "Your version of Quorvanel is outdated!"}};
const ChatLine ChangesHeading{{ColorInfo, "Changes made in this version:"}};

// The four lines printed for a version that differs from the running one, in this order. The
// changes lines are not part of it: they print wherever their own line stands in the document.
QList<ChatLine> Announces(const QString& version) {
    return {Rule,
            Outdated,
            {{ColorSuccess, "Quorvanel v" + version + " is available!"}},
            ChangesHeading};
}

// A changes value becomes one info-coloured line holding the text after the equals sign.
ChatLine Info(const QString& text) {
    return {{ColorInfo, text}};
}

} // namespace

// Lets QList<ChatLine> serve as a QTest data column and be taken back with QFETCH.
Q_DECLARE_METATYPE(QList<ChatLine>)

class tst_UpdateCheck : public QObject {
    Q_OBJECT
private slots:
    void readsTheDocument_data();
    void readsTheDocument();
    void updateServerUrl_data();
    void updateServerUrl();
    void checkAsksTheConfiguredHost();
};

void tst_UpdateCheck::readsTheDocument_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QList<ChatLine>>("lines");
    QTest::newRow("own version, LF") << Mark + "\nversion=0.0.8.543\n" << QList<ChatLine>{};
    QTest::newRow("own version, CR LF") << Mark + "\r\nversion=0.0.8.543\r\n" << QList<ChatLine>{};
    QTest::newRow("own version, CR alone") << Mark + "\rversion=0.0.8.543\r" << QList<ChatLine>{};
    QTest::newRow("newer version and changes, CR LF")
        << Mark + "\r\nversion=0.0.9.600\r\nchanges=Faster logon\r\n"
        << Announces("0.0.9.600") + QList<ChatLine>{Info("Faster logon")};
    // Lines print in document order, so a changes line before the version line comes before the
    // announcement. The last line needs no line end.
    QTest::newRow("changes first, then the announcement")
        << Mark + "\nchanges=Fixes\nversion=1.0.0.0"
        << QList<ChatLine>{Info("Fixes")} + Announces("1.0.0.0");
    // Key names match in any letter case, and changes print even when the version is current.
    QTest::newRow("changes printed with a current version")
        << Mark + "\nVERSION=0.0.8.543\nChanges=Nothing new\n"
        << QList<ChatLine>{Info("Nothing new")};
    QTest::newRow("value ends at the next equals sign") << Mark + "\nversion=0.0.9.1=beta\n"
                                                        << Announces("0.0.9.1");
    // Nothing is trimmed. The trailing blank makes the text differ from the running version, so it
    // is announced with the blank included.
    QTest::newRow("the version is compared exactly") << Mark + "\nversion=0.0.8.543 \n"
                                                     << Announces("0.0.8.543 ");
    // Keys other than version and changes are passed over without printing, and so are lines
    // without an equals sign.
    QTest::newRow("the key's own case and unknown keys")
        << Mark + "\nVersion=0.0.8.543\nhomepage=x\nno equals here\n"
        << QList<ChatLine>{};
    // Bytes are read as Windows-1252, so 0xE9 and 0x80 become the two non-ASCII characters of the
    // expected line.
    QTest::newRow("Windows-1252 text") << Mark + "\nchanges=caf\xE9 \x80\n"
                                       << QList<ChatLine>{Info(QString::fromUtf8("café €"))};
    QTest::newRow("no leading mark") << QByteArray("version=9\nchanges=x\n") << QList<ChatLine>{};
    // The mark must be the single first byte; a two-byte form of the same character does not count
    // as the mark.
    QTest::newRow("mark as UTF-8 is not the mark")
        << QByteArray("\xC2\xA4\nversion=9\n") << QList<ChatLine>{};
    QTest::newRow("empty") << QByteArray() << QList<ChatLine>{};
    // The version line plus MaxUpdateDocumentBytes blanks passes the byte limit. The whole
    // document is then dropped, its valid version line included.
    QTest::newRow("too large") << Mark + "\nversion=9\n" + QByteArray(MaxUpdateDocumentBytes, ' ')
                               << QList<ChatLine>{};
    // One mark line and MaxUpdateDocumentLines changes lines exceed the line limit, so nothing
    // prints. The row below, with one changes line fewer, prints every one of them.
    QTest::newRow("too many lines")
        << Mark + "\n" + QByteArray("changes=x\n").repeated(MaxUpdateDocumentLines)
        << QList<ChatLine>{};
    // One Info("x") for each changes line of the row below: MaxUpdateDocumentLines - 1 of them.
    QList<ChatLine> most;
    for (int i = 1; i < MaxUpdateDocumentLines; ++i)
        most << Info("x");
    QTest::newRow("lines up to the limit")
        << Mark + "\n" + QByteArray("changes=x\n").repeated(MaxUpdateDocumentLines - 1) << most;
}

void tst_UpdateCheck::readsTheDocument() {
    QFETCH(QByteArray, document);
    QFETCH(QList<ChatLine>, lines);
    // The printed lines must match the row in number, order, colour and text.
    QCOMPARE(ReadUpdateDocument(document), lines);
}

// A host, with or without a port, becomes an http URL on the fixed document path; any other input
// gives an empty URL.
void tst_UpdateCheck::updateServerUrl_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("url");
    QTest::newRow("host") << "www.quorvanel.net"
                          << "http://www.quorvanel.net/quorvanel.version.txt";
    QTest::newRow("host and port") << "127.0.0.9:8080"
                                   << "http://127.0.0.9:8080/quorvanel.version.txt";
    QTest::newRow("empty") << ""
                           << "";
    // A path or query, user info, or a blank in the setting gives an empty URL, never a URL that
    // points somewhere else.
    QTest::newRow("a path is not a host") << "evil.example/other?"
                                          << "";
    QTest::newRow("user info") << "me@evil.example"
                               << "";
    QTest::newRow("blank inside") << "a b"
                                  << "";
}

void tst_UpdateCheck::updateServerUrl() {
    QFETCH(QString, host);
    QFETCH(QString, url);
    QCOMPARE(UpdateDocumentUrl(host).toString(), url);
}

void tst_UpdateCheck::checkAsksTheConfiguredHost() {
    // The home comes first so that the globals and the settings store live inside it.
    FreshHome home;
    CreateGlobalInstances();
    ChatRecorder chat;
    RecordingHttp http;
    // RecordingHttp answers each fetch with this document and records every URL and byte limit it
    // was given.
    http.answer = Mark + "\nversion=2.0\n";
    CheckForUpdate();
    // With no update-server setting stored, the default host is asked.
    QCOMPARE(http.urls, QList<QUrl>{QUrl("http://www.quorvanel.net/quorvanel.version.txt")});
    // The fetch is capped at the same byte limit that ReadUpdateDocument enforces.
    QCOMPARE(http.limit, MaxUpdateDocumentBytes);
    QCOMPARE(chat.lines, Announces("2.0"));

    // A stored setting replaces the default host from the next check on.
    RegistryAccess->WriteString(SettingsRootKey, RootValueUpdateServer, "127.0.0.7:81");
    chat.Clear();
    http.answer.reset(); // a failed fetch prints nothing
    CheckForUpdate();
    QCOMPARE(http.urls.last(), QUrl("http://127.0.0.7:81/quorvanel.version.txt"));
    QVERIFY(chat.lines.isEmpty());

    // An empty stored setting is not the same as an absent one. It gives an empty URL and no fetch
    // is made, so the count stays at the two earlier ones.
    RegistryAccess->WriteString(SettingsRootKey, RootValueUpdateServer, "");
    CheckForUpdate();
    QCOMPARE(http.urls.size(), 2);
    // The globals are torn down while the fresh home still exists.
    ResetGlobalInstances();
}

QTEST_MAIN(tst_UpdateCheck)
#include "tst_UpdateCheck.moc"
