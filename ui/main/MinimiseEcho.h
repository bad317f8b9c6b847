// Tells the window manager's late echo of the window's own minimise from a minimise the user
// asks for. The main window minimises and restores itself at start-up and for "Optimize Memory
// Usage". A window manager may carry that minimise out only after the restore was asked for,
// which is then lost, so that the window would stay minimised; one that carries it out in order
// minimises and restores the window, and may report neither. So from the window's own request
// until the window system shows the window back in sight after having taken it out of sight, a
// minimise it reports is that echo; after that every minimise is the user's and stays. A window
// manager that reports neither and never takes the window out of sight leaves nothing to wait
// for, so the echo is due only for a short while after the window's own restore.
#pragma once

#include <QObject>
#include <QPointer>

class QWindow;

class MinimiseEcho : public QObject {
public:
    explicit MinimiseEcho(QObject* parent = nullptr) : QObject(parent) {}

    // How long after the window's own restore a reported minimise may still be its echo: far
    // longer than a window manager takes, shorter than a person takes to minimise on purpose.
    static constexpr qint64 LimitMs = 3000;

    // The window has just asked to be minimised and restored.
    void Expect(QWindow& window);
    // Whether a minimise the window system reports now is the echo of the window's own.
    bool Due() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Stage { Settled, Asked, OutOfSight };
    void Follow(bool minimisedReport);

    QPointer<QWindow> window_;
    Stage stage_ = Stage::Settled;
    // Shown since the request: a window not yet shown at all, as at start-up, is out of sight
    // without having been minimised.
    bool shownSinceAsked_ = false;
    qint64 askedTick_ = 0;
};
