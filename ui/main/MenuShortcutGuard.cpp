#include "ui/main/MenuShortcutGuard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

MenuShortcutGuard::MenuShortcutGuard(QWidget& window) : QObject(&window), window_(window) {
    qApp->installEventFilter(this);
}

bool MenuShortcutGuard::IsLiveMenuShortcut(const QKeySequence& keys) const {
    const QList<QAction*> actions = window_.findChildren<QAction*>();
    for (const QAction* action : actions)
        if (action->isEnabled() && action->isVisible() && action->shortcut() == keys)
            return true;
    return false;
}

// A text box that accepts the shortcut-override event keeps the key for itself; leaving the
// event unaccepted, and the box never seeing it, hands the key to the shortcut.
bool MenuShortcutGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
        return false;
    const auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != &window_)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::ShiftModifier)
        return false; // typing
    if (!IsLiveMenuShortcut(QKeySequence(key->keyCombination())))
        return false;
    event->ignore();
    return true;
}
