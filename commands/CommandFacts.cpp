/*
 * Turns a user name into its database entry, that entry's rank text and the defined rank behind
 * it; each step uses the one before, and IsProtectedName chains all three.
 */
#include "commands/CommandFacts.h"

#include "channel/Moderation.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"

bool SameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int DatabaseEntryOfName(const QString& name) {
    if (name.isEmpty())
        return 0;
    // The exact entry of a starred name, when it has a rank, comes before any pattern.
    if (!name.contains('*') || !GetUserRank(name).isEmpty())
        return FindDatabaseUser(name);
    return FindDatabaseUser(StarredAccountForm(name));
}

QString RankTextOfName(const QString& name) {
    return DatabaseUsers()[DatabaseEntryOfName(name)].Rank;
}

const RankDefinition* DefinedRank(const QString& rankText) {
    const int index = FindRank(rankText);
    // Index 0 or below means the text names no defined rank.
    return index > 0 ? &Ranks()[index] : nullptr;
}

bool IsProtectedName(const QString& name) {
    const RankDefinition* rank = DefinedRank(RankTextOfName(name));
    return rank && rank->Friend;
}
