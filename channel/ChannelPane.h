// How the lists reach the main window's channel pane: the window installs itself, and a
// change to the user database asks it to recolour its items by rank.
#pragma once

#include "channel/PresencePane.h"
#include "core/ChatLine.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// A change of only some database entries, which a pane can recolour by touching only the users
// those entries may apply to (ChangedEntries).
struct DatabaseEntriesChange {
    QStringList entries; // added or removed, named as stored
    // When `entries` is one entry added at the end of the list: its Rank. A user that had no
    // entry and that it may apply to now has it; one that had an entry keeps it unless the new
    // entry names the user exactly.
    std::optional<QString> appendedRank;
};

class IChannelPane {
public:
    virtual ~IChannelPane() = default;
    // Every item takes the colour of its user's rank.
    virtual void ReColorChannelList() = 0;
    // After the change, made to the database the pane's rank colours followed: each item ends
    // with the colour ReColorChannelList gives it. A pane that cannot tell its users apart
    // recolours them all.
    virtual void ReColorChannelUsers(const DatabaseEntriesChange& change) {
        Q_UNUSED(change);
        ReColorChannelList();
    }
};

// Installs the channel pane (or a test's recorder); nullptr: recolouring does nothing.
void SetChannelPane(IChannelPane* pane);
IChannelPane* InstalledChannelPane();

// Recolours the installed pane now, unless a RecolorBatch is open.
void ReColorChannelList();

// After the change, made to the database of generation `databaseBefore`
// (DatabaseUsers().Generation()): recolours the installed pane as ReColorChannelList does,
// touching only the users the change may apply to when the pane's colours followed that
// generation and the rank table since its last recolouring. Otherwise (a change of many entries,
// a change while a batch was open or without a recolouring, a new rank table, a new pane) the
// whole pane is recoloured.
void ReColorChannelUsers(const DatabaseEntriesChange& change, quint64 databaseBefore);

// While one lives, database changes do not recolour the pane one by one; a bulk load opens
// one and recolours once when it is done.
class RecolorBatch {
public:
    RecolorBatch();
    ~RecolorBatch();
    RecolorBatch(const RecolorBatch&) = delete;
    RecolorBatch& operator=(const RecolorBatch&) = delete;
};

// The colour a recolour gives a channel user: the colour of the rank of the database entry that
// applies to the full name, or to its starred account form ("*" + account) for a Diablo II
// name; ColorNoRank without an entry or when the entry's rank is not defined.
ChatColor RankColorOfUser(const QString& fullName);

// RankColorOfUser, and whether an entry applies.
struct UserRankColor {
    ChatColor color;
    RankColouring colouring; // NoEntry or Entry
};
UserRankColor RankColorAndEntryOfUser(const QString& fullName);
// The colour of entry `entry` of the database (0: none), and whether there is one.
UserRankColor RankColorOfEntry(int entry);
