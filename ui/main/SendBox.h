// The send box (cmbSend): Enter sends the typed line, Ctrl+V of several lines queues each of
// them, and every line sent stays in the box's history.
#pragma once

#include "channel/OutgoingQueue.h"

#include <QComboBox>
#include <QString>
#include <functional>

// Where the send box hands its lines: the command processor (as the local console) and the
// outgoing queue. The command processor installs itself here, and tests replace both.
struct SendBoxRoutes {
    // Runs a console command line (without its "/"); answers whether a command took it.
    // Until the command processor is installed no command is known.
    std::function<bool(const QString& speaker, const QString& text)> processCommand =
        [](const QString&, const QString&) { return false; };
    // Queues a line for the server.
    std::function<void(const QString& line)> addToQueue = [](const QString& line) {
        AddToQueue(line);
    };
};

class SendBox : public QComboBox {
    Q_OBJECT
public:
    explicit SendBox(QWidget* parent);

    void SendBoxEnter();
    void PasteLines();
    void ClearAfterPaste();
    SendBoxRoutes& SendRoutes() { return routes_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddToHistory(const QString& line);
    void EmptySendBox();

    SendBoxRoutes routes_;
};
