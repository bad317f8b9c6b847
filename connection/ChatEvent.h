// One chat event of message 0x0F, decoded, and the handlers that act on each event id.
#pragma once

#include <QDebug>
#include <QString>
#include <functional>

struct ChatEvent {
    qint32 id = 0;
    qint32 flags = 0;
    qint32 ping = 0;
    QString user;
    QString text;
    bool operator==(const ChatEvent&) const = default;
};

class clsPacket;

// Reads the event from the received 0x0F frame in the packet, the read position on its body.
ChatEvent DecodeChatEvent(clsPacket& packet);

QDebug operator<<(QDebug debug, const ChatEvent& event);
char* toString(const ChatEvent& event); // for Qt Test's QCOMPARE

// The channel's handlers, one per event id. Each empty hook drops its event; the channel's
// presence and message handlers fill them in when they are built.
struct ChatEventHandlers {
    std::function<void(const QString&user, qint32 ping, qint32 flags, const QString&statstring)>
        EventShowUser, EventJoin, EventUserFlags;
    std::function<void(const QString& user)> EventLeave;
    std::function<void(const QString&user, const QString&text, qint32 ping, qint32 flags)>
        EventWhisper, EventTalk, EventWhisperSent, EventEmote;
    std::function<void(const QString& channel)> EventChannel;
    std::function<void(const QString& text)> EventInfo;
    // The server's error line, after the connection has shown it.
    std::function<void(const QString& text)> EventError;
};

// The handlers every connection hands its events to; they outlive each connection.
ChatEventHandlers& ChatEventHooks();
