// One member of the bot's clan as the server lists it, and the texts shared by the clan
// messages and the clan member list.
#pragma once

#include <QString>
#include <QtGlobal>

struct ClanMember {
    QString Name;    // the account name as the server sent it
    quint8 Rank = 0; // 0 New Peon, 1 Peon, 2 Grunt, 3 Shaman, 4 Chieftain
    quint8 Online = 0;
    bool operator==(const ClanMember&) const = default;
};

// "New Peon", "Peon", "Grunt", "Shaman", "Chieftain"; empty for any other value.
QString GetClanRankName(int rank);
// The text with every NUL character removed, wherever it stands.
QString StripNulls(QString text);
