/*
 * Holds the phrase-ban and clan-ban lists and shares one set of templates between them, which
 * reach an entry's key through the EntryName overloads. A plain addition only touches memory. A
 * Store writes the entry's key and appends only after the store accepts it, and a Remove deletes
 * the key before touching the list. A build fills a separate list, and Install then finishes its
 * leftovers and moves that list in.
 */
#include "channel/BanLists.h"

#include "channel/ListPersistence.h"
#include "channel/ProfileLists.h"
#include "core/ChatLine.h"
#include "core/SettingsTree.h"

#include <optional>

namespace {

OneBasedList<PhraseBanEntry> phraseList;
OneBasedList<ClanBanEntry> clanBanList;

const QString& EntryName(const PhraseBanEntry& entry) {
    return entry.Phrase;
}
const QString& EntryName(const ClanBanEntry& entry) {
    return entry.Tag;
}

// A linear scan, case aside, that returns the first match, so duplicates appended without a check
// resolve to the earliest one.
template <typename Entry> int FindByName(const OneBasedList<Entry>& list, const QString& name) {
    for (int i = 1; i <= list.Count(); ++i)
        if (EntryName(list[i]).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

// The entry with its adder and time filled in (or, with leftovers, noted for the place it is to
// take in the list); nothing when its name cannot be stored (said, or noted).
template <typename Entry>
std::optional<Entry> Completed(Entry entry, const QString& what, LoadLeftovers* later = nullptr,
                               int index = 0) {
    if (!IsStorableEntryName(EntryName(entry))) {
        LoadLeftovers::Refuse(later, "Cannot add the " + what + " \"" + EntryName(entry) +
                                         "\": it" + UnstorableNameReason());
        return std::nullopt;
    }
    LoadLeftovers::Fill(later, entry, index);
    return entry;
}

template <typename Entry>
bool AddEntry(OneBasedList<Entry>& list, Entry entry, const QString& what,
              LoadLeftovers* later = nullptr) {
    // Count() + 1 is the 1-based index the appended entry will take, for example 4 for a build
    // that already holds 3 entries.
    std::optional<Entry> completed = Completed(std::move(entry), what, later, list.Count() + 1);
    if (completed)
        list.Append(std::move(*completed));
    return completed.has_value();
}

template <typename Entry> void Install(OneBasedList<Entry>& list, BanListBuild<Entry>& build) {
    // Finishing reads the built entries, so it must run before TakeEntriesOf moves them into the
    // loaded list.
    build.leftovers.Finish(build.entries);
    list.TakeEntriesOf(build.entries);
}

template <typename Entry, typename Write>
ListEdit StoreEntry(OneBasedList<Entry>& list, Entry entry, const QString& what, Write write) {
    if (!ProfileLoaded())
        return ListEdit::NoProfile;
    const std::optional<Entry> completed = Completed(std::move(entry), what);
    if (!completed)
        return ListEdit::NotMade;
    // The entry is stored first, so a failed write leaves the list unchanged and is reported as
    // NotSaved.
    if (!StoreAsOne([&] { write(*completed); }))
        return ListEdit::NotSaved;
    list.Append(*completed);
    return ListEdit::Made;
}

template <typename Entry>
ListEdit RemoveEntry(OneBasedList<Entry>& list, const QString& listKey, const QString& name) {
    if (!ProfileLoaded())
        return ListEdit::NoProfile;
    // No stored entry can carry such a name, and deleting its key would hit another key.
    if (!IsStorableEntryName(name))
        return ListEdit::NotMade;
    // Looked up before the deletion, so that a refusal can report whether the entry was in memory.
    const int index = FindByName(list, name);
    if (!DeleteProfileListEntry(listKey, name))
        return RefusedRemoval(index != 0, listKey, name);
    // The key may be deleted even when no entry in memory had that name; the result is still
    // NotMade.
    if (index == 0)
        return ListEdit::NotMade;
    list.RemoveAt(index);
    return ListEdit::Made;
}

} // namespace

const OneBasedList<PhraseBanEntry>& PhraseList() {
    return phraseList;
}
const OneBasedList<ClanBanEntry>& ClanBanList() {
    return clanBanList;
}

void ClearPhraseBans() {
    phraseList.Clear();
}
// Each public function picks its list and a label used in messages, and for a store or removal
// also the writer or the store key.
bool AddPhraseBan(PhraseBanEntry entry) {
    return AddEntry(phraseList, std::move(entry), "phrase ban");
}
bool AddPhraseBan(PhraseBanEntry entry, BanListBuild<PhraseBanEntry>& build) {
    return AddEntry(build.entries, std::move(entry), "phrase ban", &build.leftovers);
}
void InstallPhraseBans(BanListBuild<PhraseBanEntry>& build) {
    Install(phraseList, build);
}
ListEdit StorePhraseBan(PhraseBanEntry entry) {
    return StoreEntry(phraseList, std::move(entry), "phrase ban", WritePhraseEntry);
}
int FindPhraseBan(const QString& phrase) {
    return FindByName(phraseList, phrase);
}
ListEdit RemovePhraseBan(const QString& phrase) {
    return RemoveEntry(phraseList, PhrasebansKey, phrase);
}

void ClearClanBans() {
    clanBanList.Clear();
}
bool AddClanBan(ClanBanEntry entry) {
    return AddEntry(clanBanList, std::move(entry), "clan ban");
}
bool AddClanBan(ClanBanEntry entry, BanListBuild<ClanBanEntry>& build) {
    return AddEntry(build.entries, std::move(entry), "clan ban", &build.leftovers);
}
void InstallClanBans(BanListBuild<ClanBanEntry>& build) {
    Install(clanBanList, build);
}
ListEdit StoreClanBan(ClanBanEntry entry) {
    return StoreEntry(clanBanList, std::move(entry), "clan ban", WriteClanEntry);
}
int FindClanBan(const QString& tag) {
    return FindByName(clanBanList, tag);
}
ListEdit RemoveClanBan(const QString& tag) {
    return RemoveEntry(clanBanList, ClanBansKey, tag);
}
