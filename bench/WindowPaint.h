// Waiting for what the user sees: the event loop is turned until a widget has painted, so that a
// timed step includes the layout and painting that Qt defers to the next turns.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>

class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& widget) : widget_(widget) { widget.installEventFilter(this); }
    ~PaintWatch() override { widget_.removeEventFilter(this); }

    // Turns the event loop until the widget paints (at most 10 s), then once more for the work
    // posted during the paint.
    void Wait() {
        QElapsedTimer limit;
        limit.start();
        while (!painted_ && limit.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!painted_)
            qWarning("PaintWatch: %s did not paint within 10 s", qPrintable(widget_.objectName()));
        QApplication::processEvents();
        painted_ = false;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted_ = true;
        return false;
    }

private:
    QWidget& widget_;
    bool painted_ = false;
};

// Does the step, then waits until the widget has painted what it shows after it.
template <typename Step> void StepUntilPainted(QWidget& widget, Step&& step) {
    PaintWatch watch(widget);
    step();
    watch.Wait();
}
