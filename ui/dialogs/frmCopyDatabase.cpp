/*
 * Fills the shared copy window with the user-database settings: DatabaseKey, the rank, added-by
 * and added-time values of each entry, its refusal texts, and a callback that calls
 * ReadDatabaseValues(false).
 */
#include "ui/dialogs/frmCopyDatabase.h"

#include "channel/ListPersistence.h"
#include "core/SettingsTree.h"

// Passes an empty QString in the entry-value slot, as the clan-ban window does. Its flags are true
// then false.
frmCopyDatabase::frmCopyDatabase(QWidget* parent)
    : ListCopyWindow({"frmCopyDatabase",
                      "Quorvanel - Copy Database",
                      DatabaseKey,
                      {EntryValueRank, EntryValueAddedBy, EntryValueAddedTime},
                      QString(),
                      "Destination database is the same as source database.",
                      "Cannot copy an empty database!",
                      true,
                      false,
                      [] { ReadDatabaseValues(false); },
                      "The database was not copied"},
                     parent) {}
