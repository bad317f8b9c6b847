// How the program words what the settings store could not do.
#pragma once

#include <QString>

// The reply or line to a change the store did not keep: "<failure>, the change could not be
// saved."
QString NotSaved(const QString& failure);
// The reply or line to a change the store refused as too long to hold: "<failure>, the value
// is too long to be saved."
QString TooLongToSave(const QString& failure);

// Why the store file failed, in the program's words ("the disk is full"), from SQLite's
// extended result code of the failure and the system's error number behind it (0 when none is
// known).
QString StoreFailureReason(int sqliteCode, int systemError, const QString& file);
