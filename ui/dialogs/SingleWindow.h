// The editor windows that exist once: showing one that is open brings it forward, else it is
// made over the parent, shown and loaded, and deleted when it closes.
#pragma once

#include <QWidget>

template <typename Window> void ShowSingleWindow(QWidget* parent) {
    for (Window* open : parent->findChildren<Window*>()) {
        if (open->isVisible()) {
            open->raise();
            open->activateWindow();
            return;
        }
    }
    auto* window = new Window(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->Form_Load(); // may close the window again, as the database editor without a profile
}
