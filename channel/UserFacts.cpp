#include "channel/UserFacts.h"

#include "channel/ChannelUsers.h"
#include "channel/Moderation.h"
#include "channel/UserDatabase.h"
#include "core/BotState.h"
#include "core/Globals.h"
#include "core/clsSettings.h"

#include <algorithm>

namespace {

// The shortest stay that escapes a flood ban, by sensitivity (0 low, 1 normal, 2 high).
qint64 FloodBanLimit(int sensitivity) {
    return sensitivity == 0 ? 300 : sensitivity == 2 ? 1000 : 600;
}

// True when every character is ASCII and none is an upper-case letter: the text is its own key.
bool IsFoldedAscii(QStringView text) {
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() < 0x80 && !(c >= u'A' && c <= u'Z'); });
}

} // namespace

bool SameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Folds character by character, as the case-insensitive compare does, so a character whose
// full folding is longer (ß) stays one character, and a lone surrogate stays itself. A folded
// character takes as many places as the one it folds, so the key is written in place; ASCII, all
// of nearly every name and line, folds without the Unicode tables.
QString SameTextKey(QStringView text) {
    QString key(text.size(), Qt::Uninitialized);
    QChar* out = key.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                   text[i + 1].isLowSurrogate()) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, text[i + 1]));
            Q_ASSERT(QChar::requiresSurrogates(folded)); // no folding leaves its plane
            out[i] = QChar(QChar::highSurrogate(folded));
            out[++i] = QChar(QChar::lowSurrogate(folded));
        } else {
            out[i] = QChar(c).toCaseFolded();
        }
    }
    return key;
}

QString SameTextKey(const QString& text) {
    // A text already folded is shared rather than copied.
    return IsFoldedAscii(text) ? text : SameTextKey(QStringView(text));
}

QString RankText(const QString& user) {
    const int entry = FindChannelUserEntry(user);
    return entry > 0 ? DatabaseUsers()[entry].Rank : QString();
}

const RankDefinition* DefinedRank(const QString& rankText) {
    const int index = rankText.isEmpty() ? 0 : FindRank(rankText);
    return index > 0 ? &Ranks()[index] : nullptr;
}

ChatColor RankColor(const QString& rankText) {
    const RankDefinition* rank = DefinedRank(rankText);
    return rank ? rank->Color : ColorNoRank;
}

bool RankIsFriend(const QString& rankText) {
    const RankDefinition* rank = DefinedRank(rankText);
    return rank && rank->Friend;
}

bool HasFriendEntry(const QString& name) {
    const int entry = FindDatabaseUser(name);
    return entry > 0 && RankIsFriend(DatabaseUsers()[entry].Rank);
}

bool IsBotName(const QString& name) {
    // "*" + name, compared without making it.
    return SameText(name, BotUniqueName) ||
           (BotUniqueName.startsWith(u'*') &&
            QStringView(BotUniqueName).sliced(1).compare(name, Qt::CaseInsensitive) == 0);
}

bool BotIsOperator() {
    return quint32(BotFlags) & FlagOperator;
}

bool ModeratesUsers() {
    return BotIsOperator() && !DatabaseUnread();
}

bool EndsInFloodBan(const QString& user, quint32 userFlags, qint64 sinceJoin) {
    if (!Settings || !Settings->FloodBanning() ||
        sinceJoin >= FloodBanLimit(Settings->FloodSensitivity()))
        return false;
    // The same gate as every other action of the moderation's own: only while it acts, and
    // never against an operator.
    if (ModeratesUsers() && !(userFlags & FlagOperator))
        QueueModerationAction(user, "FloodBan: " + QString::number(sinceJoin) + "ms", "ban");
    return true;
}

bool IsProtectedName(const QString& name) {
    return RankIsFriend(RankText(name));
}
