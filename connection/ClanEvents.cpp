#include "connection/ClanEvents.h"

#include <algorithm>

std::optional<QByteArray> EncodeClanTag(const QString& tag) {
    if (tag.size() > 4)
        return std::nullopt;
    QByteArray field = tag.toLatin1();
    std::reverse(field.begin(), field.end());
    field.append(QByteArray(4 - field.size(), '\0'));
    return field;
}

QString DecodeClanTag(const QByteArray& field) {
    QString tag = StripNulls(QString::fromLatin1(field));
    std::reverse(tag.begin(), tag.end());
    return tag;
}

ClanEventHandlers& ClanEventHooks() {
    static ClanEventHandlers handlers;
    return handlers;
}
