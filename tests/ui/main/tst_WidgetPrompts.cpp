// The program's message and input boxes, as the window shows them: Enter gives a message box's
// default answer, which is No for a question whose Yes loses something for good; input boxes
// are wide enough for their captions, which the window manager would otherwise cut, and give
// the typed text, or nothing for Cancel.
#include "ui/dialogs/DialogLook.h"
#include "ui/main/WidgetPrompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QStyle>
#include <QTest>
#include <QTimer>

namespace {

// Presses Enter in the message box once it shows, noting the window it belongs to.
void PressEnterInTheBox(QWidget** owner = nullptr) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) {
            if (owner)
                *owner = box->parentWidget();
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
    }
    QTimer::singleShot(10, [owner] { PressEnterInTheBox(owner); });
}

// The caption's text in the bold face title bars use, with the room of the title bar's icon
// and its three buttons, each about as wide as the bar is high.
int CaptionWidth(const QWidget& box) {
    QFont bold = box.font();
    bold.setBold(true);
    const int bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    return QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 4 * bar;
}

} // namespace

class tst_WidgetPrompts : public QObject {
    Q_OBJECT
private slots:
    void enterGivesTheDefaultAnswer_data();
    void enterGivesTheDefaultAnswer();
    void boxBelongsToTheWindowTheUserWorksIn();
    void inputBoxFitsItsCaption_data();
    void inputBoxFitsItsCaption();
};

void tst_WidgetPrompts::enterGivesTheDefaultAnswer_data() {
    QTest::addColumn<PromptButtons>("buttons");
    QTest::addColumn<PromptAnswer>("answer");
    QTest::newRow("ok") << PromptButtons::Ok << PromptAnswer::Ok;
    QTest::newRow("yes or no") << PromptButtons::YesNo << PromptAnswer::Yes;
    QTest::newRow("yes or no, no the default") << PromptButtons::YesNoDefaultNo << PromptAnswer::No;
}

void tst_WidgetPrompts::enterGivesTheDefaultAnswer() {
    QFETCH(PromptButtons, buttons);
    QFETCH(PromptAnswer, answer);
    WidgetPrompts prompts;
    QTimer::singleShot(0, [] { PressEnterInTheBox(); });
    QCOMPARE(prompts.MessageBox("Give it up?", buttons, PromptIcon::Exclamation, "Title"), answer);
}

// A box asked while the user works in an editor belongs to the editor, so the focus goes back
// there when it closes; with no window active it belongs to the window the prompts were given.
void tst_WidgetPrompts::boxBelongsToTheWindowTheUserWorksIn() {
    QWidget main;
    WidgetPrompts prompts(&main);
    QWidget* owner = nullptr;
    QTimer::singleShot(0, [&owner] { PressEnterInTheBox(&owner); });
    prompts.MessageBox("Delete it?", PromptButtons::YesNo, PromptIcon::Question, "Title");
    QCOMPARE(owner, &main);

    main.show();
    QWidget editor;
    editor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QTimer::singleShot(0, [&owner] { PressEnterInTheBox(&owner); });
    prompts.MessageBox("Delete it?", PromptButtons::YesNo, PromptIcon::Question, "Title");
    QCOMPARE(owner, &editor);
}

void tst_WidgetPrompts::inputBoxFitsItsCaption_data() {
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("new profile") << "Enter name for new configuration profile"
                                 << "New Configuration Profile" << true;
    QTest::newRow("new queue profile") << "Enter name for new queue profile"
                                       << "New Queue Profile" << false;
    QTest::newRow("chieftain") << "Enter name of new chieftain:"
                               << "Quorvanel" << true;
    QTest::newRow("invitation") << "User to invite:"
                                << "Clan Invitation" << true;
    QTest::newRow("long caption") << "Name:"
                                  << "A caption much longer than any prompt of the program has"
                                  << true;
}

void tst_WidgetPrompts::inputBoxFitsItsCaption() {
    QFETCH(QString, prompt);
    QFETCH(QString, title);
    QFETCH(bool, confirmed);
    QWidget window;
    SetDialogFont(window);
    WidgetPrompts prompts(&window);
    int width = 0;
    int needed = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        QVERIFY(box);
        width = box->width();
        needed = CaptionWidth(*box);
        box->setTextValue("Typed");
        confirmed ? box->accept() : box->reject();
    });
    const std::optional<QString> answer = prompts.InputBox(prompt, title, QString());
    QCOMPARE(answer, confirmed ? std::optional<QString>("Typed") : std::nullopt);
    QVERIFY2(width >= needed, qPrintable(QString("%1 < %2").arg(width).arg(needed)));
}

QTEST_MAIN(tst_WidgetPrompts)
#include "tst_WidgetPrompts.moc"
