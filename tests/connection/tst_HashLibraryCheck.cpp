// The hashing library's start-up checks: their chat lines, and the critical boxes that end
// start-up when the library is too old or its decoder does not start.
#include "FakeHashLibrary.h"
#include "connection/HashLibraryCheck.h"
#include "tests/support/CryptoLibraryFrom.h"
#include "tests/support/StandardErrorCapture.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using namespace testsupport;

class tst_HashLibraryCheck : public QObject {
    Q_OBJECT
private slots:
    void realLibraryPasses() {
        ChatRecorder chat;
        ScriptedPrompts prompts;
        QVERIFY(CheckHashLibraryAtStartup());
        QCOMPARE(chat.lines.size(), 2);
        QVERIFY(chat.Texts()[0].startsWith(
            "You are using an acceptable BNCSutil library dll. (Version "));
        QVERIFY(prompts.calls.isEmpty());
    }

    void acceptableLibrary() {
        FakeHashLibrary fake;
        fake.versionText = "1.0.3";
        ChatRecorder chat;
        ScriptedPrompts prompts;
        QVERIFY(CheckHashLibraryAtStartup());
        QCOMPARE(chat.lines,
                 (QList<ChatLine>{
                     {{ColorStatus, "You are using an acceptable BNCSutil library dll. (Version "
                                    "1.0.3)"}},
                     {{ColorStatus, "Cdkey decoder was successfully initialized."}}}));
    }

    void tooOldLibraryEndsStartup() {
        FakeHashLibrary fake;
        fake.version = 10002;
        ChatRecorder chat;
        ScriptedPrompts prompts;
        QVERIFY(!CheckHashLibraryAtStartup());
        QVERIFY(chat.lines.isEmpty());
        QCOMPARE(prompts.calls.size(), 1);
        QCOMPARE(prompts.calls[0].text, QString("The available BNCSutil library is too old to use. "
                                                "BNCSutil 1.0.3 and up is required."));
        QCOMPARE(prompts.calls[0].icon, PromptIcon::Critical);
        QCOMPARE(prompts.calls[0].buttons, PromptButtons::Ok);
        QCOMPARE(prompts.calls[0].title, QString("Quorvanel"));
    }

    void decoderFailureEndsStartup() {
        FakeHashLibrary fake;
        fake.kdInit = 0;
        ChatRecorder chat;
        ScriptedPrompts prompts;
        QVERIFY(!CheckHashLibraryAtStartup());
        QCOMPARE(chat.lines.size(), 1); // the version line came first
        QCOMPARE(prompts.calls.size(), 1);
        QCOMPARE(prompts.calls[0].text, QString("The BNCSutil cdkey KeyDecoder could not be "
                                                "initialized, and the bot must close."));
        QCOMPARE(prompts.calls[0].icon, PromptIcon::Critical);
        QCOMPARE(prompts.calls[0].title, QString("Quorvanel"));
    }

    // The box and the log name the library and what the dynamic loader said of it.
    void withoutLibcryptoEndsStartup_data() {
        QTest::addColumn<QByteArray>("library");
        QTest::addColumn<QString>("loaderSaid");
        QTest::newRow("missing") << QByteArray("libcrypto-missing.so.3")
                                 << QString("libcrypto-missing.so.3: cannot open shared object "
                                            "file: No such file or directory");
        QTest::newRow("without its functions")
            << QByteArray("libc.so.6") << QString("libc.so.6: undefined symbol: BN_CTX_free");
    }
    void withoutLibcryptoEndsStartup() {
        QFETCH(QByteArray, library);
        QFETCH(QString, loaderSaid);
        testsupport::CryptoLibraryFrom crypto(library.constData());
        ChatRecorder chat;
        ScriptedPrompts prompts;
        StandardErrorCapture log;
        QVERIFY(!CheckHashLibraryAtStartup());
        const QString failure = "libcrypto (" + library + ") could not be loaded: ";
        const QString logged = QString::fromLocal8Bit(log.Text());
        QCOMPARE(logged.count('\n'), 1);
        QVERIFY2(logged.startsWith("Quorvanel: " + failure), qPrintable(logged));
        QVERIFY2(logged.contains(loaderSaid), qPrintable(logged));
        QCOMPARE(prompts.calls.size(), 1);
        const QString text = prompts.calls[0].text;
        QVERIFY2(text.startsWith("The BNCSutil cdkey KeyDecoder could not be initialized, and the "
                                 "bot must close.\n\n" +
                                 failure),
                 qPrintable(text));
        QVERIFY2(text.contains(loaderSaid), qPrintable(text));
        QCOMPARE(prompts.calls[0].icon, PromptIcon::Critical);
    }
};

QTEST_GUILESS_MAIN(tst_HashLibraryCheck)
#include "tst_HashLibraryCheck.moc"
