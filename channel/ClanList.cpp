/*
 * Keeps the clan member list and mirrors each change in the installed clan pane, when one is
 * installed.
 */
#include "channel/ClanList.h"

#include "channel/ClanPane.h"

namespace {

OneBasedList<ClanMember>& Members() {
    // A function-local static, created on first use.
    static OneBasedList<ClanMember> list;
    return list;
}

} // namespace

const OneBasedList<ClanMember>& ClanList() {
    return Members();
}

void ClearClanList() {
    Members().Clear();
}

void AddClanMember(const ClanMember& member) {
    Members().Append(member);
    if (IClanPane* pane = ClanPane())
        pane->AddMember(ClanPaneItemFor(member));
}

void RemoveClanMember(const QString& name) {
    // The pane removes every item of the name, while the loop below removes only the first member
    // with that name.
    if (IClanPane* pane = ClanPane())
        pane->RemoveMember(name);
    for (int i = 1; i <= Members().Count(); ++i) {
        if (Members()[i].Name.compare(name, Qt::CaseInsensitive) == 0) {
            Members().RemoveAt(i);
            return;
        }
    }
}

void ReplaceClanMembers(const QList<ClanMember>& members) {
    ClearClanList();
    if (IClanPane* pane = ClanPane())
        pane->ClearMembers();
    // Each member goes through AddClanMember, so the pane gains one item per member in list order.
    for (const ClanMember& member : members)
        AddClanMember(member);
}

void UpdateClanMemberStatus(const ClanMember& member) {
    if (IClanPane* pane = ClanPane())
        pane->UpdateMember(ClanPaneItemFor(member));
}
