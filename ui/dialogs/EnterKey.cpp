#include "ui/dialogs/EnterKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

bool IsPlainEnter(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           modifiers == Qt::NoModifier;
}

// One filter for every button: the dialogs' buttons are not default buttons, which would take
// Enter from every box of their dialog, so a focused button hears of Enter only here.
class EnterOnButton : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !IsPlainEnter(*static_cast<QKeyEvent*>(event)))
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || !button->isEnabled() || !button->hasFocus())
            return false;
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
            button->click();
        return true;
    }
};

} // namespace

void EnterPressesWhenFocused(QPushButton& button) {
    static EnterOnButton* const filter = new EnterOnButton;
    button.installEventFilter(filter);
}

void EnterInBoxPresses(QLineEdit& box, QPushButton& button) {
    // Told after the buttons' own focus handling. The box holds the connection, as it may be
    // taken down before the button.
    QObject::connect(
        qApp, &QApplication::focusChanged, &box,
        [box = &box, button = &button](QWidget*, QWidget* now) { button->setDefault(now == box); });
}
