// An ordered list of icons, looked up by 1-based index or by key, with the two lists of the
// main window: the client and status icons of the channel pane and the clan rank icons.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <functional>

class ImageList {
public:
    void Add(const QString& key, const QIcon& icon);
    // Adds an icon that is drawn when first asked for, so that icons never shown cost nothing.
    void Add(const QString& key, std::function<QIcon()> draw);
    int Count() const { return int(icons_.size()); }
    // 1-based index of the key, 0 when absent.
    int IndexOf(const QString& key) const;
    QString Key(int index) const;
    // A null icon for an index or key that is not in the list.
    QIcon Icon(int index) const;
    QIcon Icon(const QString& key) const { return Icon(IndexOf(key)); }

private:
    struct Entry {
        std::function<QIcon()> draw; // empty once drawn
        QIcon icon;
    };
    QStringList keys_;
    mutable QList<Entry> icons_;
};

// "Moderator", "Blizzard", "Squelched", the product codes, "Lag1" to "Lag6", "Plug", "Unknown".
ImageList MakeClientIcons();
// Peon, Grunt, Shaman and Chieftain, images 1 to 4.
ImageList MakeClanIcons();
