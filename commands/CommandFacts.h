// The few facts about users that the commands need, kept in one place: the name comparison,
// the rank text that applies to a name and whether a name is protected by a Friend rank.
#pragma once

#include <QString>

struct RankDefinition;

// Names, words and tags compare without regard to case.
bool SameText(const QString& a, const QString& b);

// The database entry that applies to a user name: an exact entry first, else the first
// pattern entry that fits. A Diablo II name ("character*account") is looked up exactly as
// sent, then by its starred account form ("*account"), so a character name that happens to
// fit another account's pattern gains nothing. 0 when no entry applies.
int DatabaseEntryOfName(const QString& name);

// The rank text of that entry; empty when no entry applies.
QString RankTextOfName(const QString& name);

// The defined rank of that name or alias; null when the text names none.
const RankDefinition* DefinedRank(const QString& rankText);

// True when the rank that applies to the name is defined and has its Friend flag.
bool IsProtectedName(const QString& name);
