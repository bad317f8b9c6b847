// The send box (cmbSend): Enter sends the typed line, several lines pasted (by Ctrl+V or any
// other way) are queued each, and every line sent stays in the box's history.
#pragma once

#include "ui/main/SendBoxRoutes.h"

#include <QComboBox>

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
    void SendLinesTakenIn(const QString& text);
    void QueueEachLine(const QString& text);
    void AddToHistory(const QString& line);
    void EmptySendBox();

    SendBoxRoutes routes_;
};
