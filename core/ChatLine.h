// A line of the chat window: coloured segments, the palette every caller prints in, and the
// one writer interface through which all of the program reaches the chat window.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// 0x00BBGGRR: red in the low byte. Values with the top bit set name a system colour.
using ChatColor = quint32;

constexpr ChatColor ColorError = 255;
constexpr ChatColor ColorSuccess = 65280;
constexpr ChatColor ColorNotice = 65535;
constexpr ChatColor ColorInfo = 16777215;
constexpr ChatColor ColorStatus = 12632256;
constexpr ChatColor ColorProgress = 14737632;
constexpr ChatColor ColorHighlight = 16776960;
constexpr ChatColor ColorUserPrefix = 16711935;
constexpr ChatColor ColorGrayText = 0x80000011;
// Orange, used by the leave line only.
constexpr ChatColor ColorLeave = 0x0080FF;
// Rank colour of a user without a database entry.
constexpr ChatColor ColorNoRank = 0xA0A0A0;

struct ChatSegment {
    ChatColor color = ColorInfo;
    QString text;
    bool operator==(const ChatSegment&) const = default;
};

using ChatLine = QList<ChatSegment>;

class IChatWriter {
public:
    virtual ~IChatWriter() = default;
    virtual void AppendChatLine(const ChatLine& line) = 0;
};

// Installs the chat window (or a test's recorder); nullptr drops every line.
void SetChatWriter(IChatWriter* writer);
IChatWriter* ChatWriter();

// Writes one time-stamped line to the chat window.
void AppendChatLine(const ChatLine& line);
inline void AppendChatLine(ChatColor color, const QString& text) {
    AppendChatLine(ChatLine{{color, text}});
}

// Removes in-game colour codes, each code in one pass in a fixed order, and then every NUL.
QString RemoveColorCodes(QString text);

// The red, green and blue parts of a palette value; system colours resolve to their shade here.
struct Rgb {
    int red, green, blue;
};
Rgb ToRgb(ChatColor color);
