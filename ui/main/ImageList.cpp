/*
 * Keeps icons in an ImageList as parallel lists of keys and entries, each entry holding either a
 * ready icon or a drawing function that runs at its first lookup. Builds the main window's client
 * and clan lists from 16-pixel badges and lag bars that are painted at run time. Icon takes the
 * function out of its entry before calling it, so each function runs at most once and its icon is
 * cached from then on.
 */
#include "ui/main/ImageList.h"

#include "channel/ClientIcons.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <utility>

void ImageList::Add(const QString& key, const QIcon& icon) {
    keys_ << key;
    icons_.append({{}, icon});
}

void ImageList::Add(const QString& key, std::function<QIcon()> draw) {
    keys_ << key;
    icons_.append({std::move(draw), QIcon()});
}

// QStringList::indexOf returns -1 for a miss, so adding 1 maps a miss to 0 and the first key to 1.
// A duplicate key resolves to its first entry.
int ImageList::IndexOf(const QString& key) const {
    return int(keys_.indexOf(key)) + 1;
}

QString ImageList::Key(int index) const {
    // An out-of-range index, 0 included, yields an empty string.
    return index >= 1 && index <= Count() ? keys_[index - 1] : QString();
}

QIcon ImageList::Icon(int index) const {
    if (index < 1 || index > Count())
        return QIcon();
    Entry& entry = icons_[index - 1];
    // std::exchange empties draw before the call and stores the drawn icon, so later lookups
    // return the cache. icons_ is mutable, which lets this happen inside a const method.
    if (entry.draw)
        entry.icon = std::exchange(entry.draw, nullptr)();
    return entry.icon;
}

namespace {

constexpr int IconSize = 16;

// A badge: a rounded square in the given colour with up to three letters on it.
QIcon Badge(const QColor& fill, const QString& letters, const QColor& ink = Qt::white) {
    QPixmap pixmap(IconSize, IconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(fill.darker(160));
    painter.setBrush(fill);
    // The half-pixel offset puts the one-pixel antialiased outline on pixel boundaries inside the
    // 16 by 16 pixmap.
    painter.drawRoundedRect(QRectF(0.5, 0.5, IconSize - 1, IconSize - 1), 3, 3);
    QFont font("Sans");
    // Three letters get a 6-pixel font and one or two letters an 8-pixel font, so that they fit in
    // 16 pixels.
    font.setPixelSize(letters.size() > 2 ? 6 : 8);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRect(0, 0, IconSize, IconSize), Qt::AlignCenter, letters);
    return QIcon(pixmap);
}

// Signal bars for the lag icons: more red bars the higher the lag.
QIcon LagBars(int level) {
    QPixmap pixmap(IconSize, IconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Draws six 2-pixel-wide bars rising from 3 to 13 pixels high, and the first level bars are
    // red. For example, with level 2, bars 0 and 1 are red, and bar 5 sits at x = 1 + 10 + 2 = 13
    // with its top at 16 - 1 - 13 = 2.
    for (int bar = 0; bar < 6; ++bar) {
        const int height = 3 + bar * 2;
        const QColor colour = bar < level ? QColor(220, 40, 40) : QColor(80, 200, 80);
        painter.fillRect(QRect(1 + bar * 2 + bar / 2, IconSize - 1 - height, 2, height), colour);
    }
    return QIcon(pixmap);
}

// A picture for each client icon key, drawn here.
QIcon DrawClientIcon(const QString& key) {
    static const QHash<QString, QPair<QColor, QString>> badges{
        {"Moderator", {QColor(200, 160, 0), "@"}}, {"Blizzard", {QColor(0, 90, 200), "B"}},
        {"Squelched", {QColor(90, 90, 90), "X"}},  {"CHAT", {QColor(110, 110, 110), "CH"}},
        {"SSHR", {QColor(120, 40, 40), "SS"}},     {"STAR", {QColor(150, 40, 40), "SC"}},
        {"SEXP", {QColor(60, 40, 150), "BW"}},     {"JSTR", {QColor(150, 90, 40), "JS"}},
        {"W2BN", {QColor(40, 120, 60), "W2"}},     {"DRTL", {QColor(120, 20, 20), "D1"}},
        {"DSHR", {QColor(100, 30, 30), "DS"}},     {"D2DV", {QColor(160, 20, 20), "D2"}},
        {"D2XP", {QColor(170, 110, 20), "LD"}},    {"WAR3", {QColor(30, 100, 40), "W3"}},
        {"W3XP", {QColor(30, 60, 140), "TF"}},     {"Unknown", {QColor(60, 60, 60), "?"}}};
    // A lag key carries its level after the prefix, so "Lag4" gives four red bars; a suffix that
    // is not a number makes toInt return 0, and every bar is green.
    if (key.startsWith("Lag"))
        return LagBars(key.mid(3).toInt());
    if (key == "Plug")
        return Badge(QColor(230, 230, 230), "P", Qt::black);
    // A key missing from the table falls back to the same grey question mark that "Unknown" uses.
    const auto badge = badges.value(key, {QColor(60, 60, 60), "?"});
    return Badge(badge.first, badge.second);
}

} // namespace

ImageList MakeClientIcons() {
    ImageList list;
    for (const QString& key : ClientIconKeys())
        list.Add(key, [key] { return DrawClientIcon(key); });
    return list;
}

ImageList MakeClanIcons() {
    ImageList list;
    list.Add("Peon", [] { return Badge(QColor(120, 100, 70), "1"); });
    list.Add("Grunt", [] { return Badge(QColor(70, 120, 70), "2"); });
    list.Add("Shaman", [] { return Badge(QColor(60, 90, 160), "3"); });
    list.Add("Chieftain", [] { return Badge(QColor(190, 150, 20), "4"); });
    return list;
}
