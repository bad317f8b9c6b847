#include "channel/BanLists.h"

#include "channel/ProfileLists.h"
#include "core/ChatLine.h"
#include "core/SettingsTree.h"

namespace {

OneBasedList<PhraseBanEntry> phraseList;
OneBasedList<ClanBanEntry> clanBanList;

const QString& EntryName(const PhraseBanEntry& entry) {
    return entry.Phrase;
}
const QString& EntryName(const ClanBanEntry& entry) {
    return entry.Tag;
}

template <typename Entry> int FindByName(const OneBasedList<Entry>& list, const QString& name) {
    for (int i = 1; i <= list.Count(); ++i)
        if (EntryName(list[i]).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

template <typename Entry>
bool AddEntry(OneBasedList<Entry>& list, Entry entry, const QString& what) {
    if (!IsStorableEntryName(EntryName(entry))) {
        AppendChatLine(ColorError, "Cannot add the " + what + " \"" + EntryName(entry) + "\": it" +
                                       UnstorableNameReason());
        return false;
    }
    FillAddedDefaults(entry.AddedBy, entry.AddedTime);
    list.Append(entry);
    return true;
}

template <typename Entry>
bool RemoveEntry(OneBasedList<Entry>& list, const QString& listKey, const QString& name) {
    // No stored entry can carry such a name, and deleting its key would hit another key.
    if (!IsStorableEntryName(name))
        return false;
    DeleteProfileListEntry(listKey, name);
    const int index = FindByName(list, name);
    if (index == 0)
        return false;
    list.RemoveAt(index);
    return true;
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
bool AddPhraseBan(PhraseBanEntry entry) {
    return AddEntry(phraseList, std::move(entry), "phrase ban");
}
int FindPhraseBan(const QString& phrase) {
    return FindByName(phraseList, phrase);
}
bool RemovePhraseBan(const QString& phrase) {
    return RemoveEntry(phraseList, PhrasebansKey, phrase);
}

void ClearClanBans() {
    clanBanList.Clear();
}
bool AddClanBan(ClanBanEntry entry) {
    return AddEntry(clanBanList, std::move(entry), "clan ban");
}
int FindClanBan(const QString& tag) {
    return FindByName(clanBanList, tag);
}
bool RemoveClanBan(const QString& tag) {
    return RemoveEntry(clanBanList, ClanBansKey, tag);
}
