#include "channel/Moderation.h"

#include "channel/BanList.h"
#include "channel/BanLists.h"
#include "channel/ChannelPane.h"
#include "channel/ChannelUsers.h"
#include "channel/OutgoingQueue.h"
#include "channel/PatternIndex.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "channel/UserFacts.h"
#include "channel/Wildcard.h"
#include "core/BotState.h"
#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/clsConfig.h"
#include "core/clsSettings.h"
#include "platform/Clock.h"

#include <QHash>
#include <QSet>
#include <QStringBuilder>
#include <algorithm>
#include <array>

namespace {

struct JoinRecord {
    qint64 tick = 0;
    QString name;
};

std::array<JoinRecord, 6> joinHistory;
std::array<qint64, 3> spamTicks{};

// An operator is found by its account part or by the whole name as sent, so a Diablo II
// character is recognised by its character name too.
bool IsChannelOperator(const QString& name) {
    const auto isOperator = [](int index) {
        return (quint32(ChannelUsers()[index].Flags) & FlagOperator) != 0;
    };
    // A name without "*" is its own account part: the users of that account include it.
    if (name.contains(u'*'))
        if (const int present = FindChannelUserByFullName(name); present && isOperator(present))
            return true;
    return AnyChannelUserOfAccount(AccountPartOfName(name), isOperator);
}

// The server reads the target of an action as the line's second word: an empty name would make
// the reason's first word the target, and a name holding a blank would name its first word, a
// user the safelist check never saw.
bool NamesOneUser(const QString& name) {
    return !name.isEmpty() && !name.contains(' ');
}

// A queued line "/" + action whose second word is the name.
bool ActionAlreadyQueued(const QString& action, const QString& name) {
    return QueuedLineFor("/" + action, name);
}

// The leading number of a text, as far as it reads as one; 0 when it does not start with one.
qint64 LeadingNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == '-' || trimmed[end] == '+'))
        ++end;
    while (end < trimmed.size() && trimmed[end].isDigit() && end < 18)
        ++end;
    return trimmed.left(end).toLongLong();
}

void Ban(const QString& name, const QString& reason) {
    QueueModerationAction(name, reason, "ban");
}

// The user database's exact entries as the moderation reads them: any entry that is no pattern
// names one account exactly, found by its name lower-cased. An entry is kept by its name as
// stored, which stays its name however the entries before it come and go, so the index follows
// a change of some entries by touching only those; after any other change it is built afresh.
struct ExactRuleIndex {
    quint64 generation = ~0ull;
    QHash<QString, QStringList> exact; // lower-cased name -> entries so named, as stored

    void Build() {
        const auto& users = DatabaseUsers();
        exact.clear();
        generation = users.Generation();
        for (const DatabaseUser& user : users)
            if (!IsPatternEntry(user.Username))
                exact[user.Username.toLower()].append(user.Username);
    }
    // The entry of that stored name (case aside) as the database now holds it, or none.
    void Refresh(const QString& storedName) {
        const QString key = storedName.toLower();
        const QString entryKey = DatabaseNameKey(storedName);
        auto named = exact.find(key);
        if (named != exact.end()) {
            named->removeIf([&](const QString& n) { return DatabaseNameKey(n) == entryKey; });
            if (named->isEmpty())
                exact.erase(named);
        }
        const QString& now = DatabaseUsers()[FindExactDatabaseUser(storedName)].Username;
        if (!now.isEmpty() && !IsPatternEntry(now))
            exact[now.toLower()].append(now);
    }
    // The entries named so, in list order.
    QList<int> Named(const QString& name) const {
        QList<int> entries;
        for (const QString& storedName : exact.value(name.toLower()))
            if (const int entry = FindExactDatabaseUser(storedName))
                entries.append(entry);
        return entries;
    }
};

ExactRuleIndex ruleIndex;

void FollowDatabaseChange(const DatabaseEntriesChange& change, quint64 databaseBefore) {
    if (ruleIndex.generation != databaseBefore)
        return; // built afresh when next read
    for (const QString& entry : change.entries)
        ruleIndex.Refresh(entry);
    ruleIndex.generation = DatabaseUsers().Generation();
}

const ExactRuleIndex& RuleIndex() {
    static const bool following = (FollowDatabaseChanges(&FollowDatabaseChange), true);
    Q_UNUSED(following);
    if (ruleIndex.generation != DatabaseUsers().Generation())
        ruleIndex.Build();
    return ruleIndex;
}

// The entries that apply to a user, in list order: a pattern entry is matched against the
// account part. A starred entry ("*Bob") names the account of a Diablo II name ("Char*Bob").
QList<int> ApplyingEntries(const QString& name, const QString& account) {
    const ExactRuleIndex& index = RuleIndex();
    QList<int> entries = index.Named(account);
    if (name.contains('*'))
        entries += index.Named(StarredAccountForm(name));
    entries += PatternEntriesFitting(account);
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Database ranks. True when the decision ends here.
bool DatabaseRules(const QString& name, const QString& account) {
    for (const int index : ApplyingEntries(name, account)) {
        const RankDefinition* rank = DefinedRank(DatabaseUsers()[index].Rank);
        if (!rank)
            continue;
        if (rank->Friend && !Settings->ByPassSafelist())
            return true;
        if (rank->Banned) {
            if (rank->Ignored)
                QueueModerationAction(name, QString(), "ignore");
            Ban(name, rank->BanMessage);
            return true;
        }
        if (rank->Ignored) {
            QueueModerationAction(name, QString(), "ignore");
            return true;
        }
    }
    return false;
}

// The clan-ban tags, lower-cased, kept until the list changes.
bool IsClanBanned(const QString& tag) {
    static quint64 generation = ~0ull;
    static QSet<QString> tags;
    if (generation != ClanBanList().Generation()) {
        generation = ClanBanList().Generation();
        tags.clear();
        for (const ClanBanEntry& entry : ClanBanList())
            tags.insert(entry.Tag.toLower());
    }
    return tags.contains(tag.toLower());
}

// The phrases, lower-cased and indexed once, kept until the list changes.
const PatternIndex& PhraseIndex() {
    static quint64 generation = ~0ull;
    static PatternIndex phrases;
    if (generation != PhraseList().Generation()) {
        generation = PhraseList().Generation();
        phrases.Clear();
        int position = 0;
        for (const PhraseBanEntry& entry : PhraseList())
            phrases.Add(++position, LowerForMatch(entry.Phrase));
    }
    return phrases;
}

bool ClanBanRule(const QString& name, const QString& product, const QString& clanTag) {
    if ((product == "WAR3" || product == "W3XP") && !clanTag.isEmpty() && IsClanBanned(clanTag)) {
        Ban(name, "Clanban");
        return true;
    }
    return false;
}

void OutsiderClanRule(const QString& name, const QString& clanTag) {
    if (Settings->OutsiderClanBan() && BotClanRank > 2 &&
        CurrentChannel.toLower() == "clan " + BotClanTag.toLower() && clanTag != BotClanTag)
        Ban(name, "Outsider ClanBan");
}

bool PingRules(const QString& name, qint32 ping, quint32 flags) {
    if (!Settings->PingBanning())
        return false;
    const char* reason = nullptr;
    if (Settings->Ping0() && ping == 0)
        reason = "PingBan: 0ms";
    else if (Settings->Ping1() && ping == -1)
        reason = "PingBan: -1ms";
    else if (Settings->Ping500() && ping > 500)
        reason = "PingBan: >500ms";
    else if (Settings->Ping300() && ping > 300)
        reason = "PingBan: >300ms";
    else if (Settings->PingUDP() && (flags & FlagNoUdp))
        reason = "PingBan: PLUG";
    if (!reason)
        return false;
    Ban(name, reason);
    return true;
}

bool ClientRules(const QString& name, const QString& product, quint32 flags) {
    if (!Settings->ClientBanning())
        return false;
    if (Settings->ClientBanned(product)) {
        Ban(name, "ClientBan: " + product);
        return true;
    }
    if (Settings->BanSquelched() && (flags & FlagSquelched)) {
        Ban(name, "ClientBan: Squelched");
        return true;
    }
    return false;
}

bool StatsRules(const QString& name, const QString& product, const QString& statstring) {
    if (!Settings->StatsBanning())
        return false;
    const clsSettings& s = *Settings;
    const char* reason = nullptr;
    if ((product == "D2DV" && s.StatsD2DV()) || (product == "D2XP" && s.StatsD2XP())) {
        if (statstring.size() == 4)
            reason = "StatsBan: Open Char";
    } else if ((product == "STAR" && s.StatsSTAR()) || (product == "SEXP" && s.StatsSEXP()) ||
               (product == "W2BN" && s.StatsW2BN())) {
        const QStringList fields = statstring.split(' ');
        if (fields.size() >= 4 && LeadingNumber(fields[3]) == 0)
            reason = "StatsBan: 0 Wins";
    } else if ((product == "WAR3" && s.StatsWAR3()) || (product == "W3XP" && s.StatsW3XP())) {
        const QStringList fields = statstring.split(' ');
        if (fields.size() >= 2 && LeadingNumber(fields[1].left(1)) != 0)
            reason = "StatsBan: Peon";
    }
    if (!reason)
        return false;
    Ban(name, reason);
    return true;
}

bool MassloadRules(int eventId, const QString& name) {
    if (!Settings->MassloadBanning())
        return false;
    if (Settings->MassloadNumbers() &&
        ((!name.isEmpty() && name.back().isDigit()) || name.contains('#'))) {
        Ban(name, "MassloadBan: Numbered");
        return true;
    }
    if (eventId != EventIdJoined || !Settings->MassloadJoins())
        return false;
    for (size_t slot = joinHistory.size() - 1; slot > 0; --slot)
        joinHistory[slot] = joinHistory[slot - 1];
    joinHistory[0] = {GetTickCount(), name};
    if (joinHistory[0].tick - joinHistory[5].tick >= 700)
        return false;
    for (const JoinRecord& join : joinHistory)
        Ban(join.name, "MassloadBan: 5+ Joins");
    return true;
}

void MessageRules(const QString& name, const QString& message) {
    if (Settings->PhraseBanning()) {
        if (PhraseIndex().FirstMatch(LowerForMatch(message)) != 0) {
            Ban(name, "PhraseBan");
            return;
        }
    }
    if (Settings->SpamFloodBanning()) {
        spamTicks[2] = spamTicks[1];
        spamTicks[1] = spamTicks[0];
        spamTicks[0] = GetTickCount();
        if (spamTicks[0] - spamTicks[2] < 500)
            Ban(name, "Floodban: Spam");
    }
}

} // namespace

QString StarredAccountForm(const QString& name) {
    return name.contains('*') ? "*" + AccountPartOfName(name) : name;
}

QString ProductOfStatstring(const QString& statstring) {
    QString code = statstring.left(4);
    std::reverse(code.begin(), code.end());
    return code;
}

// A WarCraft III user in a clan is listed with four fields (product, icon, level, tag) by some
// servers and with a fifth after the tag by others.
QString ClanTagOfStatstring(const QString& statstring) {
    const QStringList fields = statstring.split(' ');
    if (fields.size() != 4 && fields.size() != 5)
        return QString();
    QString tag = fields[3];
    const qsizetype nul = tag.indexOf(QChar(0));
    if (nul >= 0)
        tag.truncate(nul);
    std::reverse(tag.begin(), tag.end());
    return tag;
}

void ResetModerationHistory() {
    joinHistory = {};
    spamTicks = {};
}

void ModerateUserEvent(int eventId, const QString& name, qint32 ping, quint32 flags,
                       const QString& statstring, const QString& message) {
    const QString account = AccountPartOfName(name);
    if (!Settings || account.isEmpty() || (flags & FlagOperator) || !ModeratesUsers())
        return;
    if (DatabaseRules(name, account))
        return;
    if (Settings->LockDown()) {
        Ban(name, "LockDown");
        return;
    }
    const QString product = ProductOfStatstring(statstring);
    if (ClanBanRule(name, product, ClanTagOfStatstring(statstring)))
        return;
    OutsiderClanRule(name, ClanTagOfStatstring(statstring));
    if (PingRules(name, ping, flags) || ClientRules(name, product, flags) ||
        StatsRules(name, product, statstring) || MassloadRules(eventId, name))
        return;
    if (eventId == EventIdTalk || eventId == EventIdWhisper)
        MessageRules(name, message);
}

void QueueModerationAction(const QString& name, const QString& reason, const QString& action) {
    if (!Settings || !NamesOneUser(name) || IsBotName(name) || IsChannelOperator(name))
        return;
    // For a name without "*" the starred account form is the name itself.
    const QString starred = StarredAccountForm(name);
    if (!Settings->ByPassSafelist() &&
        (HasFriendEntry(name) || (starred != name && HasFriendEntry(starred)))) {
        AppendChatLine(ColorNotice,
                       "Removed " + action + " action for " + name + " due to safelist.");
        return;
    }
    if (action.compare(u"ban", Qt::CaseInsensitive) == 0 && Settings->QRemBanned() &&
        IsNameBanned(starred))
        return;
    const QString line = u'/' % action % u' ' % name % u' ' % reason;
    if (QueuedLineFor(QStringView(line).first(action.size() + 1), name))
        return;
    AddToQueue(line);
}

void IdleProtectPass() {
    if (!Settings || !ModeratesUsers())
        return;
    if (Settings->LockDown())
        for (const ChannelUser& user : ChannelUsers())
            QueueModerationAction(user.FullName, "LockDown", "ban");
    if (!Settings->IdleKicking())
        return;
    const int mode = Settings->IdleTimeMode();
    const qint64 limit = mode == 0 ? 900000 : mode == 1 ? 1800000 : 3600000;
    const QString reason = mode == 0   ? "Idle (15 min)"
                           : mode == 1 ? "Idle (30 min)"
                                       : "Idle (60 min)";
    const qint64 now = GetTickCount();
    for (const ChannelUser& user : ChannelUsers()) {
        if (HasFriendEntry(user.Name))
            continue;
        // One kick waits in the queue per idle user, not a new one every second.
        if (now - user.LastActivityTick >= limit && !(quint32(user.Flags) & FlagOperator) &&
            NamesOneUser(user.FullName) && !ActionAlreadyQueued("kick", user.FullName))
            AddToQueue("/kick " + user.FullName + " " + reason);
    }
}

QString FormatNameForProduct(const QString& name, const QString& userProduct) {
    const QString bot = Config ? Config->ProductID() : QString();
    auto upToLastAt = [&] { return name.left(name.lastIndexOf('@')); };
    auto holdsAny = [&](std::initializer_list<const char*> realms) {
        for (const char* realm : realms)
            if (name.contains(QLatin1String(realm)))
                return true;
        return false;
    };
    if (bot == "WAR3" || bot == "W3XP") {
        if ((userProduct == "WAR3" || userProduct == "W3XP") &&
            holdsAny({"@Azeroth", "@Lordaeron", "@Northrend", "@Kalimdor"}))
            return upToLastAt();
        return name;
    }
    if (bot == "D2DV" || bot == "D2XP")
        return name.contains('*') ? StarredAccountForm(name) : "*" + name;
    if (holdsAny({"@USEast", "@USWest", "@Europe", "@Asia"}))
        return upToLastAt();
    return name;
}
