/*
 * Reads the event's id, flags and ping, skips twelve unused bytes, then reads the user and the
 * text strings.
 */
#include "connection/ChatEventDecoder.h"

#include "connection/clsPacket.h"

ChatEvent DecodeChatEvent(clsPacket& packet) {
    ChatEvent event;
    event.id = packet.GetDWORD();
    event.flags = quint32(packet.GetDWORD());
    event.ping = packet.GetDWORD();
    packet.Skip(12); // three values the bot does not use
    event.user = packet.GetCSTR();
    event.text = packet.GetCSTR();
    return event;
}
