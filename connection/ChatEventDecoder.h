// The decoding of one chat event from a received 0x0F frame.
#pragma once

#include "core/ChatEvent.h"

class clsPacket;

// Reads the event from the received 0x0F frame in the packet, the read position on its body.
ChatEvent DecodeChatEvent(clsPacket& packet);
