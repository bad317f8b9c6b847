#include "channel/ChannelPane.h"

#include "channel/PresencePane.h"
#include "channel/UserFacts.h"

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
    return RankColor(RankText(fullName));
}
