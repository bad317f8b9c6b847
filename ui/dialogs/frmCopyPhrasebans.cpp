/*
 * Fills the shared copy window with the phrase-ban settings, with ReadPhraseValues(false) as the
 * callback.
 */
#include "ui/dialogs/frmCopyPhrasebans.h"

#include "channel/ListPersistence.h"
#include "core/SettingsTree.h"

// This is the only copy window here that passes an entry value name, EntryValuePhrase, where the
// others pass an empty QString. It copies four values per entry, and both of its flags are false.
frmCopyPhrasebans::frmCopyPhrasebans(QWidget* parent)
    : ListCopyWindow({"frmCopyPhrasebans",
                      "Quorvanel - Copy Phrasebans",
                      PhrasebansKey,
                      {QStringLiteral("BanMessage"), QStringLiteral("CaseSensitive"),
                       EntryValueAddedBy, EntryValueAddedTime},
                      EntryValuePhrase,
                      "Destination profile is the same as source profile.",
                      "Cannot copy an empty phraseban database!",
                      false,
                      false,
                      [] { ReadPhraseValues(false); },
                      "The phrase bans were not copied"},
                     parent) {}
