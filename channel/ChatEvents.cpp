/*
 * Routes each chat event to its handler by looking up its id in a fixed table, passing the fields
 * that handler takes in the order it takes them.
 */
#include "channel/ChatEvents.h"

#include "channel/MessageEvents.h"
#include "channel/PresenceEvents.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcChatEvents, "quorvanel.channel.events")

struct ChatEventRoute {
    qint32 id;
    void (*handle)(const ChatEvent&);
};

// Captureless lambdas convert to plain function pointers, which lets the table be constexpr. Ids
// absent from the table, such as 6 or 8, fall through to the log.
constexpr ChatEventRoute Routes[] = {
    {1, [](const ChatEvent& e) { EventShowUser(e.user, e.ping, e.flags, e.text); }},
    {2, [](const ChatEvent& e) { EventJoin(e.user, e.ping, e.flags, e.text); }},
    {3, [](const ChatEvent& e) { EventLeave(e.user); }},
    {4, [](const ChatEvent& e) { EventWhisper(e.user, e.text, e.ping, e.flags); }},
    {5, [](const ChatEvent& e) { EventTalk(e.user, e.text, e.ping, e.flags); }},
    {7, [](const ChatEvent& e) { EventChannel(e.text); }},
    {9, [](const ChatEvent& e) { EventUserFlags(e.user, e.ping, e.flags, e.text); }},
    {10, [](const ChatEvent& e) { EventWhisperSent(e.user, e.text, e.ping, e.flags); }},
    {18, [](const ChatEvent& e) { EventInfo(e.text); }},
    {19, [](const ChatEvent& e) { EventError(e.text); }},
    {23, [](const ChatEvent& e) { EventEmote(e.user, e.text, e.ping, e.flags); }},
};

} // namespace

void DispatchChatEvent(const ChatEvent& event) {
    for (const ChatEventRoute& route : Routes) {
        // Each id appears once in the table, so the first match is the only one.
        if (route.id == event.id) {
            route.handle(event);
            return;
        }
    }
    qCDebug(lcChatEvents, "ignored chat event %d", event.id);
}
