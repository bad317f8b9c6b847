// The rank table read from "Database Config.ini" at start-up, and the lookups over it that
// decide what a ranked user may do and how the channel pane shows them.
#pragma once

#include "channel/OneBasedList.h"
#include "core/ChatLine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct RankDefinition {
    ChatColor Color = 0;
    QString Rank;
    QString Alias;
    QString Description;
    QString BanMessage;
    QString Commands;        // comma-separated permission names
    QString AdditionalRanks; // comma-separated ranks whose Commands this rank also has
    bool Friend = false;
    bool Banned = false;
    bool Ignored = false;
    QString CanAddRanks;
    QString CanDelRanks;
    QString GreetMessage;
    bool operator==(const RankDefinition&) const = default;
};

inline constexpr char RankDefinitionFileName[] = "Database Config.ini";
// Named in the message shown when the rank file is missing.
inline constexpr char MakerWebSiteAddress[] = "https://quorvanel.example.org";
inline constexpr char AddAsCaptionPrefix[] = "Add as ";

// The rank table; index 0 is the empty rank (no commands, no flags, colour 0).
const OneBasedList<RankDefinition>& Ranks();

// Reads the rank file of the given folder (the program's folder when none is given) into
// Ranks. When the file is missing or unreadable it shows the critical message box and
// answers false: the caller must then end the program.
bool LoadDatabaseConfig(const QString& folder);
bool LoadDatabaseConfig();

// The ranks that the text of a rank file defines, in file order.
QList<RankDefinition> ParseRankDefinitions(const QByteArray& fileBytes);

// Captions of the "Add as" items of the channel pane's pop-up menu, one per rank in table
// order; a single empty caption while the table holds no rank.
QStringList AddAsMenuCaptions();

// Index of the rank whose name or alias equals the name (case aside), or 0. An empty name
// finds no rank, even though most ranks have an empty alias.
int FindRank(const QString& name);

// Whether the rank (by name or alias) grants the permission, by its own Commands or by those
// of the ranks its AdditionalRanks names (one level deep).
bool RankHasCommand(const QString& rank, const QString& command);
