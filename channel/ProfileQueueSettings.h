// The outgoing queue's settings as the loaded profile and its queue profile hold them.
#pragma once

#include "channel/OutgoingQueue.h"

// Reads every value from the settings at each call, so an edited queue profile acts at once.
class ProfileQueueSettings : public IQueueSettings {
public:
    bool QRemDupe() const override;
    bool WhisperBack() const override;
    int BaseDelay1() const override;
    int BaseDelay2() const override;
    int BaseDelay3() const override;
    int CharDelay1() const override;
    int CharDelay2() const override;
    int CharDelay3() const override;
    int ConstantCount() const override;
    int ConstantDelay() const override;
};
