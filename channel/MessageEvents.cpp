/*
 * Turns the server's talk, whisper, emote and info events into chat lines and follow-up actions.
 * Talk and emotes first pass a per-user flood test. Talk and whispers are shown with secrets
 * masked, moderated, answered for "!inbox" and "?trigger", and run as commands when they begin
 * with the trigger. Info lines are sorted by the phrases they contain: a listing starts a sweep,
 * and ban and squelch lines record the user and undo the action for friends.
 */
#include "channel/MessageEvents.h"

#include "channel/AddedTime.h"
#include "channel/BanList.h"
#include "channel/ChannelUsers.h"
#include "channel/CommandText.h"
#include "channel/Mailbox.h"
#include "channel/Moderation.h"
#include "channel/ModerationState.h"
#include "channel/OutgoingQueue.h"
#include "channel/UserFacts.h"
#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/clsConfig.h"
#include "core/clsSettings.h"
#include "platform/Clock.h"

// Set by a "Users in channel " line. While it is set, every info line is read as part of the
// listing before it is classified.
bool SweepInProgress = false;

namespace {

// Runs a command text, with the trigger removed, for a user; while it is unset, no command runs.
std::function<bool(const QString&, const QString&)> commandProcessor;
std::function<void()> bannedListChanged;

constexpr QLatin1StringView InboxWord("!inbox");
constexpr QLatin1StringView TriggerWord("?trigger");

// Rank "Master", ping 32 and flags 0 give "[Master] (32, 0) "; an empty rank leaves only the
// numbers.
ChatSegment Prefix(const QString& rankText, qint32 ping, quint32 flags) {
    const QString numbers = "(" + QString::number(ping) + ", " + QString::number(flags) + ") ";
    return {ColorUserPrefix, rankText.isEmpty() ? numbers : "[" + rankText + "] " + numbers};
}

struct FilterLimits {
    qint64 sinceJoin;
    qint64 sinceActivity;
};

// True when the event goes on to be shown and moderated; `present` is the speaker's index in
// the channel list, 0 when not there.
bool PassesFloodTest(int present, const QString& user, FilterLimits limits) {
    // A speaker not in the channel list is never filtered, and nobody is filtered without
    // settings.
    if (present == 0 || !Settings)
        return true;
    ChannelUser& entry = ChannelUsers().At(present);
    const qint64 now = GetTickCount();
    const qint64 lastActivity = entry.LastActivityTick;
    // The activity tick moves before any test, so a dropped event still restarts the spam window.
    // Talk every 300 ticks against a 400-tick limit therefore keeps being dropped.
    entry.LastActivityTick = now;
    const qint64 sinceJoin = now - entry.JoinTick;
    if (EndsInFloodBan(user, entry.Flags, sinceJoin))
        return false;
    if (Settings->FilterFlood() && sinceJoin < limits.sinceJoin)
        return false;
    if (Settings->FilterSpam() && now - lastActivity < limits.sinceActivity)
        return false;
    return true;
}

QString StatstringOf(int channelUser) {
    return ChannelUsers()[channelUser].Statstring;
}

// An empty trigger becomes "." so that masking and command runs share one nonempty trigger.
void EnsureTrigger() {
    if (Config && Config->Trigger().isEmpty())
        Config->SetTrigger(".");
}

// What the chat window shows of a user's talk or whisper: a command that sets a secret shows
// a mask in its place. The trigger is ensured first, so it is the one the command runs by.
QString ShownText(const QString& text) {
    return MaskTriggeredSecrets(text, Config ? Config->Trigger() : QString());
}

// True when the text lower-cased is the word, which is lower case. Lowering never shortens a
// text, so only a text of the word's length can be it, and only such a short text is lowered.
bool LowersTo(const QString& text, QLatin1StringView word) {
    return text.size() == word.size() && text.toLower() == word;
}

void AnswerInbox(const QString& user, const QString& text) {
    if (!LowersTo(text, InboxWord) || !HasMail(user))
        return;
    QStringList messages, senders;
    if (!GetMail(user, messages, senders))
        return;
    // Each value goes back as its own whisper, "sender > message", in the key's order.
    for (qsizetype i = 0; i < messages.size() && i < senders.size(); ++i)
        AddToQueue("/w " + user + " " + senders[i] + " > " + messages[i]);
}

// `rank` is the speaker's rank text, looked up once for the event.
void RunRepliesAfterInbox(const QString& user, const QString& text, const QString& rank) {
    const QString trigger = Config ? Config->Trigger() : QString();
    // "?trigger" is never run as a command and is answered only to a friend rank. The answer gives
    // the trigger and its first character's code, 46 for ".".
    if (LowersTo(text, TriggerWord)) {
        if (RankIsFriend(rank) && !trigger.isEmpty())
            AddToQueue("/w " + user + " Trigger is " + trigger + " (Alt + " +
                       QString::number(trigger.at(0).unicode()) + ").");
        return;
    }
    // "!inbox" is never a command, and a text no longer than the trigger holds none.
    if (LowersTo(text, InboxWord) || trigger.isEmpty() || text.size() <= trigger.size())
        return;
    if (SameText(text.left(trigger.size()), trigger) && commandProcessor)
        commandProcessor(user, text.mid(trigger.size()));
}

void ClearSweep() {
    SweepInProgress = false;
    SweepBan = false;
    SweepIgnore = false;
}

bool IsBracketedUpperCase(const QString& part) {
    return part.size() > 2 && part.startsWith('[') && part.endsWith(']') && part == part.toUpper();
}

// The name a part of a channel listing yields; empty when it yields none.
QString SweptName(const QString& part, bool stripBrackets) {
    // A part without a blank is the name itself; "[BOT]" gives "BOT" when brackets are stripped.
    if (!part.contains(' '))
        return stripBrackets && IsBracketedUpperCase(part) ? part.mid(1, part.size() - 2) : part;
    const qsizetype open = part.indexOf(" (*");
    // "Name (*Acct)" yields "*Acct", taken from the asterisk up to the last character. A part with
    // a blank but no " (*" yields nothing.
    if (open >= 0)
        return part.mid(open + 2).chopped(1);
    return QString();
}

void SweepName(const QString& name) {
    if (name.isEmpty())
        return;
    if (SweepIgnore)
        QueueModerationAction(name, QString(), "ignore");
    if (SweepBan)
        QueueModerationAction(name, "Channel Sweep", "ban");
}

void ReadSweepLine(const QString& text) {
    // A line of exactly two names feeds both. A line with a comma but another count is skipped,
    // and the sweep goes on.
    if (text.contains(", ")) {
        const QStringList parts = text.split(", ");
        if (parts.size() == 2) {
            SweepName(SweptName(parts[0], true));
            SweepName(SweptName(parts[1], true));
        }
        return;
    }
    // A line with no ", " is taken as the listing's last: it gives at most one name and ends the
    // sweep.
    SweepName(SweptName(text, false));
    ClearSweep();
}

QString FirstWord(const QString& text) {
    return text.section(' ', 0, 0);
}

void ReloadBannedWindow() {
    if (bannedListChanged)
        bannedListChanged();
}

void TrackBan(const QString& text) {
    ClearSweep();
    AppendChatLine(ColorHighlight, text);
    BannedUser banned;
    banned.Username = FirstWord(text);
    LastBannedUser = banned.Username;
    // 11 is the length of " banned by ". For example, "Foo was banned by Bar (spam)." gives banner
    // "Bar" and reason "spam".
    const QString after = text.mid(text.indexOf(" banned by ") + 11);
    const qsizetype open = after.indexOf(" (");
    if (open >= 0) {
        banned.BannedBy = after.left(open);
        QString reason = after.mid(open + 2);
        const qsizetype close = reason.lastIndexOf(").");
        // Without a closing ")." the reason runs to the end of the line.
        banned.Reason = close >= 0 ? reason.left(close) : reason;
    } else {
        // Without a reason the last character is dropped, so "...banned by Bar." gives "Bar".
        banned.BannedBy = after.chopped(after.isEmpty() ? 0 : 1);
    }
    banned.BannedTime = CurrentDateTimeText();
    AddBannedUser(banned);
    ReloadBannedWindow();
    // A banned friend is unbanned at once.
    if (HasFriendEntry(banned.Username))
        AddToQueue("/unban " + banned.Username);
}

void TrackSquelch(const QString& text) {
    ClearSweep();
    AppendChatLine(ColorNotice, text);
    // " has been unsquelched." does not contain this phrase, so an unsquelch line is only shown.
    const qsizetype at = text.indexOf(" has been squelched.");
    if (at < 0)
        return;
    LastSquelchedUser = text.left(at);
    if (HasFriendEntry(LastSquelchedUser))
        AddToQueue("/unsquelch " + LastSquelchedUser);
}

} // namespace

void SetCommandProcessor(std::function<bool(const QString&, const QString&)> run) {
    commandProcessor = std::move(run);
}

void SetBannedListChanged(std::function<void()> reload) {
    bannedListChanged = std::move(reload);
}

bool IsUserEventShown(const QString& rankText) {
    // With DisplayNonSafe on, events of friend-ranked users are hidden; otherwise every event is
    // shown.
    if (!Settings || !Settings->DisplayNonSafe())
        return true;
    return !RankIsFriend(rankText);
}

void EventTalk(const QString& user, const QString& text, qint32 ping, quint32 flags) {
    EnsureTrigger();
    const QString rank = RankText(user);
    const bool shown = IsUserEventShown(rank);
    const int present = FindChannelUserByFullName(user);
    // A failed flood test drops the event entirely: no line, no moderation, no inbox answer and no
    // command.
    if (!PassesFloodTest(present, user, {700, 400}))
        return;
    if (shown)
        AppendChatLine({Prefix(rank, ping, flags),
                        {ColorHighlight, user + " says: "},
                        {ColorInfo, ShownText(text)}});
    // Moderation runs even when the line is hidden.
    ModerateUserEvent(EventIdTalk, user, ping, flags, StatstringOf(present), text);
    AnswerInbox(user, text);
    RunRepliesAfterInbox(user, text, rank);
}

void EventWhisper(const QString& user, const QString& text, qint32 ping, quint32 flags) {
    EnsureTrigger();
    const QString rank = RankText(user);
    if (IsUserEventShown(rank))
        AppendChatLine({Prefix(rank, ping, flags),
                        {ColorInfo, "<From: " + user + "> "},
                        {ColorStatus, ShownText(text)}});
    // Whispers skip the flood test and find the speaker with FindChannelUser rather than by full
    // name.
    ModerateUserEvent(EventIdWhisper, user, ping, flags, StatstringOf(FindChannelUser(user)), text);
    AnswerInbox(user, text);
    RunRepliesAfterInbox(user, text, rank);
}

// Only shown; nothing is moderated, answered or run.
void EventWhisperSent(const QString& recipient, const QString& text, qint32 ping, quint32 flags) {
    const QString rank = RankText(recipient);
    if (IsUserEventShown(rank))
        AppendChatLine({Prefix(rank, ping, flags),
                        {ColorInfo, "<To: " + recipient + "> "},
                        {ColorStatus, text}});
}

void EventEmote(const QString& user, const QString& text, qint32 ping, quint32 flags) {
    const QString rank = RankText(user);
    // Emotes get looser limits than talk. The shown test comes after the flood test, so a hidden
    // emote still counts as activity.
    if (!PassesFloodTest(FindChannelUserByFullName(user), user, {1000, 500}) ||
        !IsUserEventShown(rank))
        return;
    AppendChatLine({Prefix(rank, ping, flags), {ColorHighlight, "<" + user + " " + text + ">"}});
}

void EventInfo(const QString& text) {
    if (SweepInProgress)
        ReadSweepLine(text);

    // The first phrase found decides, so ban and unban lines are tested before the looser "kicked"
    // and "designated".
    if (const qsizetype at = text.indexOf(" is unavailable ("); at >= 0) {
        AddToQueue(NeverACommand(text.left(at)) +
                   " please disable do not disturb mode, I am unable to communicate with you.");
        AppendChatLine(ColorStatus, text);
    } else if (text.contains("Users in channel ")) {
        SweepInProgress = true;
        AppendChatLine(ColorStatus, text);
    } else if (text.contains(" banned by ")) {
        TrackBan(text);
    } else if (text.contains(" unbanned by ")) {
        ClearSweep();
        AppendChatLine(ColorHighlight, text);
        RemoveBannedUser(FirstWord(text));
        ReloadBannedWindow();
    } else if (text.contains("kicked")) {
        AppendChatLine(ColorHighlight, text);
    } else if (text.contains("designated")) {
        AddToQueue(NeverACommand(text));
        // The heir is the line's first word.
        DesignatedHeir = FirstWord(text);
        AppendChatLine(ColorHighlight, text);
    } else if (text.contains(" has been unsquelched.") || text.contains(" has been squelched.")) {
        TrackSquelch(text);
    } else {
        AppendChatLine(ColorStatus, text);
    }
}

// Any error ends a sweep in progress.
void EventError(const QString&) {
    ClearSweep();
}
