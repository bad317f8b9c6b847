#include "commands/CommandFacts.h"

#include "channel/Moderation.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"

bool SameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString RankTextOfName(const QString& name) {
    if (name.isEmpty())
        return QString();
    if (!name.contains('*'))
        return GetUserRank(DatabaseUsers()[FindDatabaseUser(name)].Username);
    if (const QString exact = GetUserRank(name); !exact.isEmpty())
        return exact;
    return GetUserRank(DatabaseUsers()[FindDatabaseUser(StarredAccountForm(name))].Username);
}

const RankDefinition* DefinedRank(const QString& rankText) {
    const int index = FindRank(rankText);
    return index > 0 ? &Ranks()[index] : nullptr;
}

bool IsProtectedName(const QString& name) {
    const RankDefinition* rank = DefinedRank(RankTextOfName(name));
    return rank && rank->Friend;
}
