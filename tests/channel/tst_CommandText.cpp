// The masking of secrets in a command text: exactly the arguments that a password or key
// command would store, by the same reading of the text as the command processor's.
#include "channel/CommandText.h"

#include <QTest>

class tst_CommandText : public QObject {
    Q_OBJECT
private slots:
    void masksSecretArguments_data();
    void masksSecretArguments();
    void masksOnlyTriggeredText_data();
    void masksOnlyTriggeredText();
};

void tst_CommandText::masksSecretArguments_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("masked");
    // Every secret becomes the same eight stars whatever its length, so the masked text does not
    // show how long the secret was.
    const QString mask = "********";
    QTest::newRow("password") << "setpassword hunter2"
                              << "setpassword " + mask;
    QTest::newRow("word in any case") << "SetPassword hunter2"
                                      << "SetPassword " + mask;
    QTest::newRow("cd key") << "setcdkey 1234567890123"
                            << "setcdkey " + mask;
    QTest::newRow("expansion key") << "setcdkeyex ABCDEFGHIJKLMNOP"
                                   << "setcdkeyex " + mask;
    QTest::newRow("argument with blanks") << "setpassword two words"
                                          << "setpassword " + mask;
    QTest::newRow("short secret, same mask") << "setpassword x"
                                             << "setpassword " + mask;
    // Commands in one text are split at a comma followed by a blank, so only the argument of the
    // secret command is masked and the commands around it keep their text.
    QTest::newRow("second command of a text") << "ver, setpassword abc, uptime"
                                              << "ver, setpassword " + mask + ", uptime";
    QTest::newRow("two secrets") << "setcdkey k1, setcdkeyex k2"
                                 << "setcdkey " + mask + ", setcdkeyex " + mask;
    // With no argument, or with an empty one, there is nothing to mask, and the text comes back
    // unchanged, including its trailing blank.
    QTest::newRow("no argument, nothing to hide") << "setpassword"
                                                  << "setpassword";
    QTest::newRow("empty argument") << "setpassword "
                                    << "setpassword ";
    QTest::newRow("other command keeps its text") << "setchannel Op Bot"
                                                  << "setchannel Op Bot";
    // Only the command word of each command is checked, so a secret word that appears as an
    // argument of another command is left alone.
    QTest::newRow("secret word as an argument") << "say setpassword x"
                                                << "say setpassword x";
    // The command word has to match as a whole; a longer word that only begins with it is a
    // different command.
    QTest::newRow("word only begins so") << "setpasswords x"
                                         << "setpasswords x";
    QTest::newRow("comma without blank stays in the argument") << "setpassword a,b"
                                                               << "setpassword " + mask;
}

void tst_CommandText::masksSecretArguments() {
    QFETCH(QString, text);
    QFETCH(QString, masked);
    QCOMPARE(MaskSecretArguments(text), masked);
    // The masked text reads as the same commands, only the secrets changed.
    const QStringList before = SplitCommands(text), after = SplitCommands(masked);
    QCOMPARE(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        QCOMPARE(ReadCommand(after[i]).word, ReadCommand(before[i]).word);
}

void tst_CommandText::masksOnlyTriggeredText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("shown");
    // The text is masked only when it starts with the trigger and a command follows it. The
    // trigger is compared ignoring case, as the row with "Xsetpassword" and trigger "x" shows.
    QTest::newRow("triggered") << ".setpassword x"
                               << "."
                               << ".setpassword ********";
    QTest::newRow("other trigger") << "!setcdkey k"
                                   << "!"
                                   << "!setcdkey ********";
    QTest::newRow("letter trigger in other case") << "Xsetpassword p"
                                                  << "x"
                                                  << "Xsetpassword ********";
    QTest::newRow("no trigger, no command") << "setpassword x"
                                            << "."
                                            << "setpassword x";
    QTest::newRow("another trigger than the bot's") << ".setpassword x"
                                                    << "!"
                                                    << ".setpassword x";
    // A text that is only the trigger holds no command, so it comes back as it is.
    QTest::newRow("trigger alone") << "."
                                   << "."
                                   << ".";
    // With an empty trigger no text counts as triggered, so nothing is masked.
    QTest::newRow("no trigger set") << ".setpassword x"
                                    << ""
                                    << ".setpassword x";
}

void tst_CommandText::masksOnlyTriggeredText() {
    QFETCH(QString, text);
    QFETCH(QString, trigger);
    QFETCH(QString, shown);
    QCOMPARE(MaskTriggeredSecrets(text, trigger), shown);
}

QTEST_MAIN(tst_CommandText)
#include "tst_CommandText.moc"
