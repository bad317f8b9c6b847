// The three text exports: the loaded profile's logon settings (secrets masked), the channel
// user list and the clan member list, each framed by a title, the time it was made and a rule,
// in the 8-bit code page with CR LF line ends.
#pragma once

#include "ui/main/WindowHooks.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

QStringList ConfigurationExport();
QStringList ChannelListExport();
// The members by rank, New Peon first and Chieftain last, each rank in list order.
QStringList ClanListExport(const IClanSide* clan);

// The file's bytes: the title, "Created: " date " at " time, 61 dashes, then the body.
QByteArray ExportFileBytes(const QString& title, const QStringList& body, const QDateTime& created);

// Writes the whole file or leaves the old one as it was; the error text when it could not.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);
