#include "channel/ChannelPane.h"

namespace {
IChannelPane* installed = nullptr;
int openBatches = 0;
} // namespace

void SetChannelPane(IChannelPane* pane) {
    installed = pane;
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
