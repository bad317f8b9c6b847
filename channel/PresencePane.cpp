/*
 * Holds the single installed pane that the presence events update.
 */
#include "channel/PresencePane.h"

namespace {
IPresencePane* installed = nullptr;
}

void SetPresencePane(IPresencePane* pane) {
    installed = pane;
}
IPresencePane* PresencePane() {
    return installed;
}
