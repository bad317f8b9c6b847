/*
 * Converts clan tags to and from their reversed four-byte wire field, decides whether a rank may
 * ask for a rank change, and keeps the shared clan event handlers.
 */
#include "connection/ClanEvents.h"

#include "connection/clsPacket.h"

#include <algorithm>

std::optional<QByteArray> EncodeClanTag(const QString& tag) {
    if (tag.size() > 4)
        return std::nullopt;
    QByteArray field = tag.toLatin1();
    std::reverse(field.begin(), field.end());
    // With at most four bytes the pad count is never negative: "AB" reversed to "BA" gains two
    // NULs.
    field.append(QByteArray(4 - field.size(), '\0'));
    return field;
}

QString DecodeClanTag(const QByteArray& field) {
    QString tag = StripNulls(QString::fromLatin1(field));
    std::reverse(tag.begin(), tag.end());
    return BlankLineBreaks(tag);
}

QString ClanRankChangeRefusal(int ownRank, int newRank) {
    constexpr int Shaman = 3;
    constexpr int Chieftain = 4;
    // A Shaman (3) asking for Shaman is refused here; a Shaman asking for any other rank passes.
    if (ownRank == Shaman && newRank == Shaman)
        return "[BNET] Only Chieftain's can change a Shaman's rank.";
    if (ownRank != Shaman && ownRank != Chieftain)
        return "[BNET] Only Chieftain's and Shaman's can change another members' rank.";
    return QString();
}

ClanEventHandlers& ClanEventHooks() {
    static ClanEventHandlers handlers;
    return handlers;
}
