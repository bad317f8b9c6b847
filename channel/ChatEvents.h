// The channel's one entry for chat events: the table of event ids and the presence or message
// handler each id calls.
#pragma once

#include "core/ChatEvent.h"

// Calls the handler of the event's id; an id without one is ignored (and logged).
void DispatchChatEvent(const ChatEvent& event);
