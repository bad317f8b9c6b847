// What the lists kept under the loaded profile share: an entry's text names its key in the
// store, the default adder and time of an entry, and the deletion of an entry's key.
#pragma once

#include "core/Globals.h"
#include "core/ProfileRequired.h"
#include "core/clsRegistryAccess.h"

#include <QList>
#include <QString>
#include <QStringList>

inline constexpr char BotConsoleName[] = "<Bot Console>";

// How a change to one of the lists ended. A change is made only once the store has taken it:
// one that the store refused (a full disk, a read-only file) is not saved, and the list in
// memory stays as the store holds it. Without a loaded profile there is no key to keep an
// entry under, and no change is made.
class ListEdit {
public:
    enum Outcome { Made, NotMade, NotSaved, NoProfile };
    ListEdit(Outcome outcome) : outcome_(outcome) {}
    explicit operator bool() const { return outcome_ == Made; }
    bool Unsaved() const { return outcome_ == NotSaved; }
    bool WithoutProfile() const { return outcome_ == NoProfile; }

private:
    Outcome outcome_;
};

// Runs the writes as one: true when the store took every one of them; when it refused one,
// none of them is kept.
template <typename Writes> bool StoreAsOne(Writes writes) {
    clsRegistryAccess::Batch batch(*RegistryAccess);
    writes();
    return batch.Commit();
}

// An entry's name becomes one key name below its list key, so it must not be empty, must not
// hold a backslash (which would address a key one level deeper, out of the loader's sight)
// and must fit the store's 254 characters (or the next load would lose it).
bool IsStorableEntryName(const QString& name);

// " must not be empty, be longer than 254 characters or contain a backslash."
QString UnstorableNameReason();

// The store path of a list key of the loaded profile, and of one entry's key below it.
QString ProfileListKey(const QString& listKey);
QString ProfileListEntryKey(const QString& listKey, const QString& name);

// Deletes the entry's key; false only when the store refused the deletion (a missing key is
// no failure).
bool DeleteProfileListEntry(const QString& listKey, const QString& name);
// What a removal that the store refused comes to: not saved while the list in memory (`listed`)
// or the store holds the entry; otherwise nothing was lost and it is not made (not found).
ListEdit RefusedRemoval(bool listed, const QString& listKey, const QString& name);
// The same for many entries as one store write: false when the store refused it, and then
// none is deleted.
bool DeleteProfileListEntries(const QString& listKey, const QStringList& names);

// An empty adder becomes "<Bot Console>", an empty time the present date and time.
void FillAddedDefaults(QString& addedBy, QString& addedTime);

// What loading entries into a list built apart from the main thread leaves for the main
// thread, which alone may speak and read the clock: the chat lines of the entries refused, in
// order, and the entries (by index) whose empty adder or time is to be filled in.
struct LoadLeftovers {
    QStringList refusals;
    QList<int> unfilled;
    // Notes an entry's refusal, or says it at once without leftovers.
    static void Refuse(LoadLeftovers* later, const QString& line);
    // Fills in the entry's adder and time now without leftovers, else notes the entry (to be at
    // that index) when it needs it: what the entry reads as then is what it will hold.
    template <typename Entry> static void Fill(LoadLeftovers* later, Entry& entry, int index) {
        if (!later)
            FillAddedDefaults(entry.AddedBy, entry.AddedTime);
        else if (entry.AddedBy.isEmpty() || entry.AddedTime.isEmpty())
            later->unfilled.append(index);
    }
    // Says the refusals and fills in the noted entries of the list they were noted for.
    template <typename List> void Finish(List& list) const {
        SayRefusals();
        for (const int index : unfilled)
            FillAddedDefaults(list.At(index).AddedBy, list.At(index).AddedTime);
    }

private:
    void SayRefusals() const;
};
