// How the lists reach the main window's channel pane: the window installs itself, and a
// change to the user database asks it to recolour its items by rank.
#pragma once

#include "core/ChatLine.h"

#include <QString>

class IChannelPane {
public:
    virtual ~IChannelPane() = default;
    virtual void ReColorChannelList() = 0;
};

// Installs the channel pane (or a test's recorder); nullptr: recolouring does nothing.
void SetChannelPane(IChannelPane* pane);
IChannelPane* InstalledChannelPane();

// Recolours the installed pane now, unless a RecolorBatch is open.
void ReColorChannelList();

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
