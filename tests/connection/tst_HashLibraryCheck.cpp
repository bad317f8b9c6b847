// The hashing library's start-up checks: their chat lines, and the critical boxes that end
// start-up when the library is too old or its decoder does not start.
#include "FakeHashLibrary.h"
#include "connection/HashLibraryCheck.h"
#include "tests/support/CryptoLibraryFrom.h"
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

    void withoutLibcryptoEndsStartup_data() {
        QTest::addColumn<QByteArray>("library");
        QTest::newRow("missing") << QByteArray("libcrypto-missing.so.3");
        QTest::newRow("without its functions") << QByteArray("libc.so.6");
    }
    void withoutLibcryptoEndsStartup() {
        QFETCH(QByteArray, library);
        testsupport::CryptoLibraryFrom crypto(library.constData());
        ChatRecorder chat;
        ScriptedPrompts prompts;
        QVERIFY(!CheckHashLibraryAtStartup());
        QCOMPARE(prompts.calls.size(), 1);
        QCOMPARE(prompts.calls[0].text, QString("The BNCSutil cdkey KeyDecoder could not be "
                                                "initialized, and the bot must close."));
        QCOMPARE(prompts.calls[0].icon, PromptIcon::Critical);
    }
};

QTEST_GUILESS_MAIN(tst_HashLibraryCheck)
#include "tst_HashLibraryCheck.moc"
