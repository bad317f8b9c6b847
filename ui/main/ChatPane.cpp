#include "ui/main/ChatPane.h"

#include "core/Globals.h"
#include "core/clsSettings.h"
#include "platform/Clock.h"
#include "ui/main/Controls.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTextCursor>

namespace {

// The pane is emptied whole once its text passes this many characters.
constexpr qint64 PaneCap = 65535;

QColor ToQColor(ChatColor color) {
    const Rgb rgb = ToRgb(color);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// The system's time format without its time-zone part.
QString TimeStamp() {
    static const QString format = [] {
        QString f = QLocale::system().timeFormat(QLocale::LongFormat);
        f.remove(QRegularExpression("\\s*t+\\s*"));
        return f.trimmed();
    }();
    return QLocale::system().toString(Clock().Now().time(), format);
}

bool SettingOn(bool (clsSettings::*setting)() const) {
    return Settings && (Settings.get()->*setting)();
}

} // namespace

ChatPane::ChatPane(QWidget* parent) : QTextEdit(parent) {
    setObjectName("rtbMain");
    setReadOnly(true);
    setUndoRedoEnabled(false);
    QFont font("Arial");
    font.setPointSizeF(8.25);
    // Set, so that the narrower cut that stands in for a missing Tahoma in the window does not
    // reach the chat text.
    font.setStretch(QFont::Unstretched);
    setFont(font);
    SetColours(this, Qt::black, Qt::white);
}

void ChatPane::AppendChatLine(const ChatLine& line) {
    if (SettingOn(&clsSettings::LockWindow))
        return;
    if (characters_ > PaneCap - 1)
        ClearChatWindow();
    const bool plain = SettingOn(&clsSettings::PlainText);

    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    auto insert = [&](ChatColor color, const QString& text) {
        QTextCharFormat format;
        format.setForeground(ToQColor(plain ? ColorInfo : color));
        QString shown = text;
        shown.replace("\r\n", "\n");
        cursor.insertText(shown, format);
        characters_ += text.size();
    };

    insert(ColorGrayText, TimeStamp() + " | ");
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

void ChatPane::ClearChatWindow() {
    clear();
    characters_ = 0;
}
