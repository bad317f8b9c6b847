// The message boxes shown to a person: Enter gives the box's default answer, which is No for a
// question whose Yes loses something for good.
#include "ui/main/WidgetPrompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

// Presses Enter in the message box once it shows.
void PressEnterInTheBox() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) {
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
    }
    QTimer::singleShot(10, PressEnterInTheBox);
}

} // namespace

class tst_WidgetPrompts : public QObject {
    Q_OBJECT
private slots:
    void enterGivesTheDefaultAnswer_data();
    void enterGivesTheDefaultAnswer();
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
    QTimer::singleShot(0, PressEnterInTheBox);
    QCOMPARE(prompts.MessageBox("Give it up?", buttons, PromptIcon::Exclamation, "Title"), answer);
}

QTEST_MAIN(tst_WidgetPrompts)
#include "tst_WidgetPrompts.moc"
