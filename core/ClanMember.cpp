/*
 * Maps clan ranks to names and removes NULs from texts.
 */
#include "core/ClanMember.h"

#include <array>

QString GetClanRankName(int rank) {
    static const std::array<QString, 5> names{"New Peon", "Peon", "Grunt", "Shaman", "Chieftain"};
    // A rank such as -1 or 5 gives an empty name.
    return rank >= 0 && rank < int(names.size()) ? names[rank] : QString();
}

QString StripNulls(QString text) {
    return text.remove(QChar(u'\0'));
}
