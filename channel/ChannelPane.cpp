#include "channel/ChannelPane.h"

#include "channel/PresencePane.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"

namespace {
IChannelPane* installed = nullptr;
int openBatches = 0;
} // namespace

void SetChannelPane(IChannelPane* pane) {
    installed = pane;
}

IChannelPane* InstalledChannelPane() {
    return installed;
}

void ReColorChannelList() {
    if (installed && openBatches == 0)
        installed->ReColorChannelList();
}

RecolorBatch::RecolorBatch() {
    ++openBatches;
}
RecolorBatch::~RecolorBatch() {
    --openBatches;
}

ChatColor RankColorOfUser(const QString& fullName) {
    const int entry = FindChannelUserEntry(fullName);
    if (entry == 0)
        return ColorNoRank;
    const int rank = FindRank(DatabaseUsers()[entry].Rank);
    return rank == 0 ? ColorNoRank : Ranks()[rank].Color;
}
