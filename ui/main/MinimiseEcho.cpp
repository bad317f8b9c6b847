#include "ui/main/MinimiseEcho.h"

#include "platform/Clock.h"

#include <QEvent>
#include <QWindow>

namespace {

bool InSight(const QWindow& window) {
    return window.isExposed() && !(window.windowStates() & Qt::WindowMinimized);
}

} // namespace

void MinimiseEcho::Expect(QWindow& window) {
    if (window_ != &window) {
        if (window_)
            window_->removeEventFilter(this);
        window_ = &window;
        window.installEventFilter(this);
    }
    stage_ = Stage::Asked;
    shownSinceAsked_ = InSight(window);
    askedTick_ = Clock().TickCount();
}

bool MinimiseEcho::Due() const {
    return stage_ != Stage::Settled && Clock().TickCount() - askedTick_ < LimitMs;
}

// The window system's reports reach the platform window before the widget hears of them, so a
// reported minimise has taken the window out of sight by the time the widget asks Due().
bool MinimiseEcho::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && stage_ != Stage::Settled) {
        if (event->type() == QEvent::Expose)
            Follow(false);
        else if (event->type() == QEvent::WindowStateChange)
            Follow(window_->windowStates() & Qt::WindowMinimized);
    }
    return false;
}

void MinimiseEcho::Follow(bool minimisedReport) {
    if (InSight(*window_)) {
        if (stage_ == Stage::OutOfSight)
            stage_ = Stage::Settled; // the restore is carried out
        shownSinceAsked_ = true;
    } else if (minimisedReport || shownSinceAsked_) {
        stage_ = Stage::OutOfSight;
    }
}
