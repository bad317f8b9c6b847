/*
 * Decodes a 0x0F chat event from the packet in wire order, prints it for debugging and test
 * failures, and keeps the one shared set of event handlers.
 */
#include "connection/ChatEvent.h"

#include "connection/clsPacket.h"

#include <QByteArray>

ChatEvent DecodeChatEvent(clsPacket& packet) {
    ChatEvent event;
    event.id = packet.GetDWORD();
    event.flags = packet.GetDWORD();
    event.ping = packet.GetDWORD();
    packet.Skip(12); // three values the bot does not use
    event.user = packet.GetCSTR();
    event.text = packet.GetCSTR();
    return event;
}

QDebug operator<<(QDebug debug, const ChatEvent& event) {
    QDebugStateSaver saver(debug);
    debug.nospace() << "ChatEvent(id " << event.id << ", flags 0x" << Qt::hex << event.flags
                    << Qt::dec << ", ping " << event.ping << ", user " << event.user << ", text "
                    << event.text << ")";
    return debug;
}

char* toString(const ChatEvent& event) {
    QString text;
    QDebug(&text) << event;
    // qstrdup allocates with new[], and Qt Test frees the returned string after printing a failed
    // comparison.
    return qstrdup(text.toUtf8().constData());
}

ChatEventHandlers& ChatEventHooks() {
    // A function-local static: built on first use and kept until exit, so hooks installed once
    // serve every later connection.
    static ChatEventHandlers handlers;
    return handlers;
}
