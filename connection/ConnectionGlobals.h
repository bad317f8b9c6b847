// The connection's program-wide instances: the packet buffer and the protocol state of the
// current chat-server connection, both replaced at every chat-server connect.
#pragma once

#include "connection/clsConnection.h"
#include "connection/clsPacket.h"

#include <memory>

extern std::unique_ptr<clsPacket> Packet;
extern std::unique_ptr<clsConnection> Connection;
