/*
 * Answers each queue setting by calling the getter of the same name on the global Settings object
 * at every call. Read does the forwarding for all ten overrides. While no Settings object exists,
 * each answers a value-initialised default: false for the two flags and 0 for the delays and
 * counts.
 */
#include "channel/ProfileQueueSettings.h"

#include "core/Globals.h"
#include "core/clsSettings.h"

namespace {
// Calls the getter through a pointer to a const member function. T{} is false for bool and 0 for
// int.
template <typename T> T Read(T (clsSettings::*getter)() const) {
    return Settings ? (Settings.get()->*getter)() : T{};
}
} // namespace

bool ProfileQueueSettings::QRemDupe() const {
    return Read(&clsSettings::QRemDupe);
}
bool ProfileQueueSettings::WhisperBack() const {
    return Read(&clsSettings::WhisperBack);
}
int ProfileQueueSettings::BaseDelay1() const {
    return Read(&clsSettings::BaseDelay1);
}
int ProfileQueueSettings::BaseDelay2() const {
    return Read(&clsSettings::BaseDelay2);
}
int ProfileQueueSettings::BaseDelay3() const {
    return Read(&clsSettings::BaseDelay3);
}
int ProfileQueueSettings::CharDelay1() const {
    return Read(&clsSettings::CharDelay1);
}
int ProfileQueueSettings::CharDelay2() const {
    return Read(&clsSettings::CharDelay2);
}
int ProfileQueueSettings::CharDelay3() const {
    return Read(&clsSettings::CharDelay3);
}
int ProfileQueueSettings::ConstantCount() const {
    return Read(&clsSettings::ConstantCount);
}
int ProfileQueueSettings::ConstantDelay() const {
    return Read(&clsSettings::ConstantDelay);
}
