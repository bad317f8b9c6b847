#include "ui/main/ImageList.h"

#include <QPainter>
#include <QPixmap>

void ImageList::Add(const QString& key, const QIcon& icon) {
    keys_ << key;
    icons_ << icon;
}

int ImageList::IndexOf(const QString& key) const {
    return int(keys_.indexOf(key)) + 1;
}

QString ImageList::Key(int index) const {
    return index >= 1 && index <= Count() ? keys_[index - 1] : QString();
}

QIcon ImageList::Icon(int index) const {
    return index >= 1 && index <= Count() ? icons_[index - 1] : QIcon();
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
    painter.drawRoundedRect(QRectF(0.5, 0.5, IconSize - 1, IconSize - 1), 3, 3);
    QFont font("Sans");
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
    for (int bar = 0; bar < 6; ++bar) {
        const int height = 3 + bar * 2;
        const QColor colour = bar < level ? QColor(220, 40, 40) : QColor(80, 200, 80);
        painter.fillRect(QRect(1 + bar * 2 + bar / 2, IconSize - 1 - height, 2, height), colour);
    }
    return QIcon(pixmap);
}

} // namespace

ImageList MakeClientIcons() {
    ImageList list;
    list.Add("Moderator", Badge(QColor(200, 160, 0), "@"));
    list.Add("Blizzard", Badge(QColor(0, 90, 200), "B"));
    list.Add("Squelched", Badge(QColor(90, 90, 90), "X"));
    list.Add("CHAT", Badge(QColor(110, 110, 110), "CH"));
    list.Add("SSHR", Badge(QColor(120, 40, 40), "SS"));
    list.Add("STAR", Badge(QColor(150, 40, 40), "SC"));
    list.Add("SEXP", Badge(QColor(60, 40, 150), "BW"));
    list.Add("JSTR", Badge(QColor(150, 90, 40), "JS"));
    list.Add("W2BN", Badge(QColor(40, 120, 60), "W2"));
    list.Add("DRTL", Badge(QColor(120, 20, 20), "D1"));
    list.Add("DSHR", Badge(QColor(100, 30, 30), "DS"));
    list.Add("D2DV", Badge(QColor(160, 20, 20), "D2"));
    list.Add("D2XP", Badge(QColor(170, 110, 20), "LD"));
    list.Add("WAR3", Badge(QColor(30, 100, 40), "W3"));
    list.Add("W3XP", Badge(QColor(30, 60, 140), "TF"));
    for (int level = 1; level <= 6; ++level)
        list.Add(QString("Lag%1").arg(level), LagBars(level));
    list.Add("Plug", Badge(QColor(230, 230, 230), "P", Qt::black));
    list.Add("Unknown", Badge(QColor(60, 60, 60), "?"));
    return list;
}

ImageList MakeClanIcons() {
    ImageList list;
    list.Add("Peon", Badge(QColor(120, 100, 70), "1"));
    list.Add("Grunt", Badge(QColor(70, 120, 70), "2"));
    list.Add("Shaman", Badge(QColor(60, 90, 160), "3"));
    list.Add("Chieftain", Badge(QColor(190, 150, 20), "4"));
    return list;
}
