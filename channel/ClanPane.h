// What the clan member list does to the main window's clan pane: one item per added member,
// found by its text (the member's name, case aside).
#pragma once

#include "core/ChatLine.h"
#include "core/ClanMember.h"

#include <QString>

constexpr ChatColor ColorClanOnline = 0xFFFF00;
constexpr ChatColor ColorClanOffline = 0x404040;

struct ClanPaneItem {
    QString text;
    int icon = 0; // 1-based position in the clan rank icons; 0: none
    ChatColor color = ColorClanOffline;
    QString toolTip;
    bool operator==(const ClanPaneItem&) const = default;
};

// The item of a member: the Peon picture for ranks 0 and 1, the rank's own from Grunt up, none
// for an unknown rank; cyan when online; "<name> is the Chieftain." or "<name> is a <rank>.".
ClanPaneItem ClanPaneItemFor(const ClanMember& member);

class IClanPane {
public:
    virtual ~IClanPane() = default;
    virtual void ClearMembers() = 0;
    virtual void AddMember(const ClanPaneItem& item) = 0;
    // Gives every item of that text (case aside) the picture, colour and tooltip of this one.
    virtual void UpdateMember(const ClanPaneItem& item) = 0;
    // Removes every item of that text (case aside).
    virtual void RemoveMember(const QString& name) = 0;
};

// The installed pane (the main window's, or a test's); nullptr: the list keeps no pane.
void SetClanPane(IClanPane* pane);
IClanPane* ClanPane();
