// The steps the two profile editors share: listing the profiles below a key, asking for a new
// profile's name with its refusals, and deleting a profile's key after asking.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// A refusal: a box with the exclamation icon and an OK button.
void RefuseWithBox(const QString& text, const QString& title);

// A change the store refused (a full disk, a read-only file), said in a refusal box: what was
// not done, as "The phrase ban spam* was not added".
void RefuseAsNotSaved(const QString& notDone);

// A list editor has no list to change while no profile is loaded: the refusal in a box titled
// "No Profile Loaded", and the editor closes. True while a profile is loaded.
bool ProfileLoadedOrClose(QWidget& editor, const QString& refusal);

// The subkey names of the key in the store's order; none when it has no subkeys. A name that
// no path reaches (a damaged or foreign store can hold "A\B") is left out: such a profile
// could be neither shown nor deleted.
QStringList ListedProfiles(const QString& parentKey);

// Whether the name is listed, letter case aside; `except` (the profile being renamed) does
// not count.
bool IsListedIgnoringCase(const QStringList& listed, const QString& name,
                          const QString& except = QString());

// A name that can name a key of its own: no backslash (which would name a key further down),
// at most as long as the store keeps a name.
bool IsStorableProfileName(const QString& name);

struct NewProfileTexts {
    QString prompt;
    QString title;
    QString nullRefusal;   // titled "Unable to Create!"
    QString existsRefusal; // titled "Already Exists!"
};

// Refuses an empty name, an unstorable one and one already listed; the name when none
// applies.
std::optional<QString> CheckNewProfileName(const QString& name, const QStringList& listed,
                                           const NewProfileTexts& texts, const QString& nullTitle,
                                           const QString& except = QString());

// Asks for a new profile's name, then checks it as above.
std::optional<QString> AskNewProfileName(const QStringList& listed, const NewProfileTexts& texts);

enum class DeleteOutcome {
    NothingChosen, // refused
    NotConfirmed,
    AlreadyDeleted, // refused; the window refreshes
    Deleted,
};

// Deletes the chosen profile's key two levels deep once the operator answers Yes to the
// question (titled "Delete?"): each
// subkey's own subkeys, then the subkey, last the key. A key with deeper subkeys stays.
DeleteOutcome ConfirmAndDeleteProfile(const QString& chosen, const QString& key,
                                      const QString& question);
