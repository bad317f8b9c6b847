// The chat window (rtbMain): the one writer every chat line of the program reaches, with its
// time stamp, colours, colour-code removal, the lock and plain-text switches and its size cap.
#pragma once

#include "core/ChatLine.h"

#include <QTextEdit>

class ChatPane : public QTextEdit, public IChatWriter {
    Q_OBJECT
public:
    explicit ChatPane(QWidget* parent);

    void AppendChatLine(const ChatLine& line) override;
    void ClearChatWindow();

private:
    qint64 characters_ = 0; // as written, each line end counted as two
};
