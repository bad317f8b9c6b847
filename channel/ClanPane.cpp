/*
 * Builds clan pane items from members and holds the installed pane pointer.
 */
#include "channel/ClanPane.h"

namespace {

IClanPane* installed = nullptr;

int RankIcon(int rank) {
    // Ranks 0 and 1 share icon 1; ranks 2 to 4 use their own number.
    if (rank == 0)
        return 1;
    return rank <= 4 ? rank : 0;
}

} // namespace

ClanPaneItem ClanPaneItemFor(const ClanMember& member) {
    const QString article = member.Rank == 4 ? " is the " : " is a ";
    return {member.Name, RankIcon(member.Rank),
            member.Online != 0 ? ColorClanOnline : ColorClanOffline,
            member.Name + article + GetClanRankName(member.Rank) + "."};
}

void SetClanPane(IClanPane* pane) {
    installed = pane;
}
IClanPane* ClanPane() {
    return installed;
}
