/*
 * Holds the two program-wide instances; each stays null until something assigns it.
 */
#include "connection/ConnectionGlobals.h"

std::unique_ptr<clsPacket> Packet;
std::unique_ptr<clsConnection> Connection;
