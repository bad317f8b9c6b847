// What the presence events do to the main window's channel pane. Each item belongs to one
// user, keyed by the full name as the server sent it.
#pragma once

#include "core/ChatLine.h"

#include <QString>
#include <optional>

// What an item's colour is known to be: the colour a recolouring gives it (RankColorOfUser),
// of a user that a database entry applies to or of one without an entry; or not known to be it.
enum class RankColouring { Unknown, NoEntry, Entry };

struct PaneUser {
    QString fullName;   // the key is "u" + this
    QString text;       // the account part
    int clientIcon = 0; // 1-based position in the client icons
    int lagIcon = 0;    // 0: none
    qint32 ping = 0;
    std::optional<ChatColor> color;                       // none: the pane's default text colour
    RankColouring rankColouring = RankColouring::Unknown; // of `color`
    bool operator==(const PaneUser&) const = default;
};

class IPresencePane {
public:
    virtual ~IPresencePane() = default;
    virtual void ClearUsers() = 0;
    // Operators and Blizzard representatives go to the top, everyone else to the end.
    virtual void AddUser(const PaneUser& user, bool atTop) = 0;
    virtual bool HasUser(const QString& fullName) const = 0;
    // Sets the item's icons, colour and tool tips; nothing when the user has no item.
    virtual void UpdateUser(const PaneUser& user) = 0;
    virtual void RemoveUser(const QString& fullName) = 0;
};

// The installed pane (the main window's, or a test's); nullptr: the events keep no pane.
void SetPresencePane(IPresencePane* pane);
IPresencePane* PresencePane();
