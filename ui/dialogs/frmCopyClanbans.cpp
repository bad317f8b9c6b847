/*
 * Fills the shared copy window with the clan-ban settings: ClanBansKey as the list's key, the
 * three values copied with each entry, the refusal texts, and a callback that calls
 * ReadClanValues(false).
 */
#include "ui/dialogs/frmCopyClanbans.h"

#include "channel/ListPersistence.h"
#include "core/SettingsTree.h"

// Unlike the phrase-ban window, this one passes an empty QString in the entry-value slot. Both
// flags are true here, where the database window passes true then false.
frmCopyClanbans::frmCopyClanbans(QWidget* parent)
    : ListCopyWindow({"frmCopyClanbans",
                      "Quorvanel - Copy Clanbans",
                      ClanBansKey,
                      {QStringLiteral("BanMsg"), EntryValueAddedBy, EntryValueAddedTime},
                      QString(),
                      "Destination profile is the same as source profile.",
                      "Cannot copy an empty clanban database!",
                      true,
                      true,
                      [] { ReadClanValues(false); },
                      "The clan bans were not copied"},
                     parent) {}
