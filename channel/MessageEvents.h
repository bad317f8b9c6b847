// The chat events that carry text: talk, whispers both ways, emotes and the server's
// information lines. Talk and emotes pass a flood test and two display filters; talk and
// whispers are moderated, answer "!inbox" and "?trigger" and hand triggered text to the
// command processor. Information lines track bans, squelches, the designated heir and the
// channel sweep; an error line ends the sweep.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// A channel listing is being read for a sweep.
extern bool SweepInProgress;

// Where triggered text goes: the command processor installs itself here (speaker, text after
// the trigger). Until it does, no command runs.
void SetCommandProcessor(std::function<bool(const QString& speaker, const QString& text)> run);

// Where a ban or unban asks the banned-users window to reload; installed by that window.
void SetBannedListChanged(std::function<void()> reload);

// False for a safelisted rank while only non-safelisted users' events are shown.
bool IsUserEventShown(const QString& rankText);

void EventTalk(const QString& user, const QString& text, qint32 ping, quint32 flags);
void EventWhisper(const QString& user, const QString& text, qint32 ping, quint32 flags);
void EventWhisperSent(const QString& recipient, const QString& text, qint32 ping, quint32 flags);
void EventEmote(const QString& user, const QString& text, qint32 ping, quint32 flags);
void EventInfo(const QString& text);
// The server's error line, which the connection shows. It is the answer to a request that
// gets no listing, so a sweep armed for the next listing, or one being read, ends here: left
// armed, it would act on whatever listing came next, of any channel.
void EventError(const QString& text);
