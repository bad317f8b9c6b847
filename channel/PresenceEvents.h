// The chat events that tell who is in the channel: listed, joined, left, flags changed, and
// the bot entering a channel. They keep the channel user list and the channel pane in step,
// run the moderation, greet ranked users and print the presence lines.
#pragma once

#include <QString>
#include <QtGlobal>

void EventShowUser(const QString& user, qint32 ping, quint32 flags, const QString& statstring);
void EventJoin(const QString& user, qint32 ping, quint32 flags, const QString& statstring);
void EventLeave(const QString& user);
void EventUserFlags(const QString& user, qint32 ping, quint32 flags, const QString& statstring);
void EventChannel(const QString& channel);
