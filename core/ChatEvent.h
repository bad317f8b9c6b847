// One chat event of message 0x0F as the connection decodes it and the channel acts on it, and
// the one entry through which every such event reaches the channel.
#pragma once

#include <QDebug>
#include <QString>
#include <QtGlobal>
#include <functional>

struct ChatEvent {
    qint32 id = 0;
    quint32 flags = 0;
    qint32 ping = 0;
    QString user;
    QString text;
    bool operator==(const ChatEvent&) const = default;
};

// Takes one decoded event: the channel's table of handlers, or a test's recorder.
using ChatEventEntry = std::function<void(const ChatEvent&)>;

QDebug operator<<(QDebug debug, const ChatEvent& event);
char* toString(const ChatEvent& event); // for Qt Test's QCOMPARE
