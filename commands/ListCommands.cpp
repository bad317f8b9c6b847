#include "commands/ListCommands.h"

#include "channel/AddedTime.h"
#include "channel/AsciiCharacters.h"
#include "channel/BanLists.h"
#include "channel/ListPersistence.h"
#include "channel/ProfileLists.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "channel/UserFacts.h"
#include "channel/Wildcard.h"
#include "commands/CommandReplies.h"
#include "core/StoreMessages.h"

namespace {

constexpr int UsersPerFoundReply = 4;

// A rights text names the ranks it grants, separated by ","; each piece counts trimmed, and a
// piece that is empty grants nothing, not even a rank without an alias.
bool RightsGrant(const QString& rights, const RankDefinition& rank) {
    for (const QString& piece : rights.split(',')) {
        const QString name = piece.trimmed();
        if (!name.isEmpty() && (SameText(name, rank.Rank) || SameText(name, rank.Alias)))
            return true;
    }
    return false;
}

enum class Rights { Add, Remove };

// The console may do anything. A user needs a defined rank of their own (else the command
// ends without a word: null) whose rights text grants the rank concerned. The entry is looked
// up now: an earlier command of the same line may have changed or removed it.
const RankDefinition* SpeakerRank(const CommandSpeaker& speaker) {
    return DefinedRank(RankText(speaker.Name()));
}

// Says why a change was not kept and answers true: the store refused it, or no loaded
// profile could take it. False for a change not made for any other reason.
bool RepliedNotKept(const CommandSpeaker& speaker, const ListEdit& edit, const QString& failure) {
    if (edit.WithoutProfile())
        RefuseForNoProfile(speaker, failure);
    else if (edit.Unsaved())
        Reply(speaker, NotSaved(failure));
    else
        return false;
    return true;
}

// The reply to an addition that passed every check of its own and was still not made.
void ReplyNotAdded(const CommandSpeaker& speaker, const ListEdit& edit, const QString& failure) {
    if (!RepliedNotKept(speaker, edit, failure))
        Reply(speaker, NotSaved(failure));
}

// False after the refusal when the entry cannot name a key of the store.
bool IsStorableOrReplied(const CommandSpeaker& speaker, const QString& entry, const QString& what) {
    if (IsStorableEntryName(entry))
        return true;
    Reply(speaker, what + UnstorableNameReason());
    return false;
}

bool SpeakerMayHandle(const RankDefinition& speakerRank, Rights rights,
                      const RankDefinition& target) {
    return RightsGrant(rights == Rights::Add ? speakerRank.CanAddRanks : speakerRank.CanDelRanks,
                       target);
}

bool IsClanTagLength(const QString& tag) {
    return tag.size() >= 2 && tag.size() <= 4;
}

// The two checks that findclan and delclan make first; false after the refusal.
bool IsWellFormedTag(const CommandSpeaker& speaker, const QString& tag) {
    if (tag.contains(' ')) {
        Reply(speaker, "Invalid format specified, cannot contain spaces.");
        return false;
    }
    if (!IsClanTagLength(tag)) {
        Reply(speaker, "Invalid length specified, must be between 2 and 4 characters.");
        return false;
    }
    return true;
}

} // namespace

void FindUserCommand(const CommandSpeaker& speaker, const QString& argument) {
    QString found;
    int inBuffer = 0, total = 0;
    for (const DatabaseUser& entry : DatabaseUsers()) {
        if (!MatchesPattern(entry.Username, argument) && !SameText(entry.Username, argument))
            continue;
        found += entry.Username + " (" + entry.Rank + "), ";
        ++total;
        if (++inBuffer == UsersPerFoundReply) {
            Reply(speaker, "User(s) found: " + found);
            found.clear();
            inBuffer = 0;
        }
    }
    if (inBuffer > 0)
        Reply(speaker, "User(s) found: " + found);
    if (total == 0)
        Reply(speaker, "No users found matching request.");
}

void AddUserCommand(const CommandSpeaker& speaker, const QString& argument) {
    if (!argument.contains(' ')) {
        Reply(speaker, "Invalid format specified, do .adduser [username] [rank]");
        return;
    }
    const QStringList pieces = argument.split(' ');
    const QString& name = pieces[0];
    if (name.size() < 2) {
        Reply(speaker, "Username length is invalid.");
        return;
    }
    if (!IsStorableOrReplied(speaker, name, "Username"))
        return;
    // An empty rank text (two blanks in a row) names no rank.
    const RankDefinition* rank = DefinedRank(pieces[1]);
    if (!rank) {
        Reply(speaker, "Invalid rank stated, please type .availableranks for a list of ranks.");
        return;
    }
    if (!speaker.IsConsole()) {
        const RankDefinition* own = SpeakerRank(speaker);
        if (!own)
            return;
        if (!SpeakerMayHandle(*own, Rights::Add, *rank)) {
            Reply(speaker,
                  "You do not have the ability to add users with the rank of " + rank->Rank + ".");
            return;
        }
    }
    const ListEdit added = AddDatabaseUser({name, QString(), speaker.Name(), rank->Rank});
    if (added)
        Reply(speaker, "Added " + name + " to the database with a rank of " + rank->Rank + ".");
    else if (!RepliedNotKept(speaker, added, "Failed to add " + name + " to the database"))
        Reply(speaker, name + " already exists in the database.");
}

void DelUserCommand(const CommandSpeaker& speaker, const QString& argument) {
    const RankDefinition* target = DefinedRank(DatabaseUsers()[FindDatabaseUser(argument)].Rank);
    if (argument.size() < 2) {
        Reply(speaker, "Username length is invalid.");
        return;
    }
    if (!target) {
        Reply(speaker, "User is not in the database.");
        return;
    }
    if (!speaker.IsConsole()) {
        const RankDefinition* own = SpeakerRank(speaker);
        if (!own)
            return;
        if (!SpeakerMayHandle(*own, Rights::Remove, *target)) {
            Reply(speaker, "You do not have the ability to remove users with a rank of " +
                               target->Rank + ".");
            return;
        }
    }
    // By the exact name typed: an entry that only a pattern fitted stays.
    const ListEdit removed = RemoveDatabaseUser(argument);
    if (removed)
        Reply(speaker, "Removed " + argument + " from the database.");
    else if (!RepliedNotKept(speaker, removed,
                             "Failed to remove " + argument + " from the database"))
        Reply(speaker, "Failed to remove " + argument + "!");
}

void AddPhraseCommand(const CommandSpeaker& speaker, const QString& argument) {
    if (!argument.contains('*')) {
        Reply(speaker, "Phrase must contain the asterisk wildcard (*).");
        return;
    }
    if (FindPhraseBan(argument) != 0) {
        Reply(speaker, "Phrase already exists in the database.");
        return;
    }
    if (!IsStorableOrReplied(speaker, argument, "Phrase"))
        return;
    const ListEdit added = StorePhraseBan({argument, speaker.Name(), QString()});
    if (added)
        Reply(speaker, "Successfully added phrase to the database.");
    else
        ReplyNotAdded(speaker, added, "Failed to add phrase");
}

void FindPhraseCommand(const CommandSpeaker& speaker, const QString& argument) {
    if (FindPhraseBan(argument) != 0)
        Reply(speaker, "Phrase " + argument + " found.");
    else
        Reply(speaker, "Phrase not found.");
}

void DelPhraseCommand(const CommandSpeaker& speaker, const QString& argument) {
    const ListEdit removed = RemovePhraseBan(argument);
    if (removed)
        Reply(speaker, "Successfully removed phrase.");
    else if (!RepliedNotKept(speaker, removed, "Failed to remove phrase"))
        Reply(speaker, "Failed to remove phrase, it doesn't exist.");
}

void AddClanCommand(const CommandSpeaker& speaker, const QString& argument) {
    if (!IsClanTagLength(argument)) {
        Reply(speaker,
              "Clan ban length is invalid, must be between 2, 3 or 4 characters in length.");
        return;
    }
    if (!IsAlphaNumeric(argument)) {
        Reply(speaker, "Clan ban is not alphanumeric, must contain a-z, A-Z or 0-9.");
        return;
    }
    // One entry per tag, as the store keeps one key per tag.
    if (FindClanBan(argument) != 0) {
        Reply(speaker, "Clan ban already exists in the database.");
        return;
    }
    // An alphanumeric tag of 2 to 4 characters can always name a key.
    const ListEdit added = StoreClanBan({argument, speaker.Name(), CurrentDateTimeText()});
    if (added)
        Reply(speaker, "Successfully added clan ban.");
    else
        ReplyNotAdded(speaker, added, "Failed to add clan ban");
}

void FindClanCommand(const CommandSpeaker& speaker, const QString& argument) {
    if (!IsWellFormedTag(speaker, argument))
        return;
    if (FindClanBan(argument) == 0)
        Reply(speaker, "Clanban not found.");
    else
        Reply(speaker, "Clanban " + argument + " found.");
}

void DelClanCommand(const CommandSpeaker& speaker, const QString& argument) {
    if (!IsWellFormedTag(speaker, argument))
        return;
    bool removed = false;
    // A tag that stands more than once (a list written before tags were kept unique) goes
    // wholly, or it would stay banned.
    ListEdit last = ListEdit::NotMade;
    while ((last = RemoveClanBan(argument)))
        removed = true;
    if (RepliedNotKept(speaker, last, "Failed to remove clanban"))
        return;
    if (removed)
        Reply(speaker, "Successfully removed clanban.");
    else
        Reply(speaker, "Failed to remove clanban, it doesn't exist.");
}

void SearchPromptCommand(const CommandSpeaker& speaker, const QString&) {
    Reply(speaker, "Who do you want to search for?");
}

void AddPhraseSyntaxCommand(const CommandSpeaker& speaker, const QString&) {
    Reply(speaker,
          "Invalid structure for adding a phrase, syntax is .addphrase <ban.msg>; <phrase>");
}
