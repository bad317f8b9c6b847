// The members of the bot's clan, mirrored by the clan pane; filled and changed only by the
// clan messages.
#pragma once

#include "channel/OneBasedList.h"
#include "core/ClanMember.h"

#include <QList>

// In the order added; the same name may stand more than once.
const OneBasedList<ClanMember>& ClanList();

// Empties the list; the clan pane is not touched.
void ClearClanList();
// Appends the member and adds its clan pane item.
void AddClanMember(const ClanMember& member);
// Removes every clan pane item of the name and the first member of that name (case aside).
void RemoveClanMember(const QString& name);

// A member list from the server: the list and the pane are rebuilt from it, in its order.
void ReplaceClanMembers(const QList<ClanMember>& members);
// A member's new rank or online status: its pane items change, the list does not.
void UpdateClanMemberStatus(const ClanMember& member);
