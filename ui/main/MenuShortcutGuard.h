// Lets the window's menu shortcuts win over the text boxes' own keys: with the focus in the
// send box, the search box or the chat pane, a key that is the shortcut of a shown and enabled
// item of the window runs that item instead of the box's own use of the key (Ctrl+A runs
// "Edit Clanbans" once a profile is loaded, not the box's select-all).
#pragma once

#include <QObject>

class QWidget;

class MenuShortcutGuard : public QObject {
    Q_OBJECT
public:
    // Watches every widget of the window; lives as a child of it.
    explicit MenuShortcutGuard(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsLiveMenuShortcut(const QKeySequence& keys) const;

    QWidget& window_;
};
