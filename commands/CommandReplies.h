// How commands answer: a reply whispered to the speaker (shown in the chat window for the
// console, said in the channel while whisper-back is off), or a line the bot says in the
// channel. Both wait their turn in the outgoing queue. A line sent at once skips the queue.
#pragma once

#include "commands/CommandSpeaker.h"
#include "core/clsSettings.h"

#include <QString>
#include <functional>

void Reply(const CommandSpeaker& speaker, const QString& text);
void SayInChannel(const QString& text);
// Why nothing was done while no profile is loaded, after what `notDone` tells: whispered to a
// user, and printed as a refusal, hint and all, for the console.
void RefuseForNoProfile(const CommandSpeaker& speaker, const QString& notDone);
// True while a profile is loaded; otherwise false after the refusal.
bool ProfileLoadedOrRefused(const CommandSpeaker& speaker, const QString& notDone);
// Makes the settings change as one store write, then replies `done`. When the store did not
// keep it, or no profile is loaded to keep it under, the settings stay as they were and the
// reply says why, after what `notDone` tells of them then.
void ReplyToChange(const CommandSpeaker& speaker, const std::function<void()>& change,
                   const QString& done, const std::function<QString()>& notDone);

// A switch whose replies tell its state as "<subject><between><state><end>", such as
// "Battle.Net news is" " now " "hidden" "" or "Safelist will" " " "be checked before"
// " banning/kicking users".
struct StatedSwitch {
    void (clsSettings::*set)(bool);
    bool (clsSettings::*get)() const;
    const char* subject;
    const char* between; // after a change
    const char* onState;
    const char* offState;
    const char* end;
};
// The state told with `between` after the subject.
QString StateOf(const StatedSwitch& stated, const char* between, bool on);
// Sets the switch as one store write and replies its new state with a full stop; when the
// store did not keep it, that the change could not be saved after the state it still has.
void SetAndReply(const CommandSpeaker& speaker, const StatedSwitch& stated, bool on);
// The chat line goes to the chat server now, ahead of everything queued, cut to the longest line
// the server takes; without a connection it goes nowhere. A text with line breaks is cut into
// lines as the queue cuts it: the first goes now, the others are queued.
void SendAtOnce(const QString& line);
