// The chat pane as it wrote before it gathered the lines of a turn: every part of a line one
// insertion of its own, the document laid out and scrolled after each, emptied with clear().
// The tests compare the pane against it and the flood benchmark measures it beside the pane.
#pragma once

#include "core/Globals.h"
#include "core/clsSettings.h"
#include "ui/main/ChatPane.h"

#include <QTextCursor>

namespace testsupport {

class LineByLineChatPane : public ChatPane {
public:
    using ChatPane::ChatPane;

    void AppendChatLine(const ChatLine& line) override {
        if (On(&clsSettings::LockWindow))
            return;
        if (characters_ > 65534)
            ClearChatWindow();
        const bool plain = On(&clsSettings::PlainText);
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        auto insert = [&](ChatColor color, const QString& text) {
            QTextCharFormat format;
            format.setForeground(ChatShade(plain ? ColorInfo : color));
            QString shown = text;
            shown.replace("\r\n", "\n");
            cursor.insertText(shown, format);
            characters_ += text.size();
        };
        insert(ColorGrayText, ChatTimeStamp() + " | ");
        if (line.isEmpty())
            insert(ColorInfo, "\r\n");
        for (qsizetype i = 0; i < line.size(); ++i) {
            QString text = line[i].text;
            if (i == line.size() - 1)
                text += "\r\n";
            insert(line[i].color, RemoveColorCodes(text));
        }
        setTextCursor(cursor);
        ensureCursorVisible();
    }

    void ClearChatWindow() {
        clear();
        characters_ = 0;
    }

private:
    static bool On(bool (clsSettings::*setting)() const) {
        return Settings && (Settings.get()->*setting)();
    }
    qint64 characters_ = 0;
};

} // namespace testsupport
