// The update check: once at start-up and then every hour the version document is fetched from
// the update server, and a document naming another version than this build's is announced in
// the chat window. Nothing is downloaded or run.
#pragma once

#include "core/ChatLine.h"

#include <QByteArrayView>
#include <QList>
#include <QUrl>

// A document longer than either limit is ignored whole.
constexpr qsizetype MaxUpdateDocumentBytes = 4096;
constexpr int MaxUpdateDocumentLines = 40;

// The chat lines a version document asks for, in document order; none for a document that
// does not start with the byte 0xA4 or is beyond the limits. The bytes are Windows-1252.
QList<ChatLine> ReadUpdateDocument(QByteArrayView document);

// This build's version as the document writes it: "0.0.8.543".
QString UpdateVersionText();

// Where the document lives on the given host; an invalid URL when the host is not usable.
QUrl UpdateDocumentUrl(const QString& host);

// Counts the ticks of the hourly timer: the first tick checks, then every 60th.
class UpdateSchedule {
public:
    // True when this tick runs a check.
    bool Tick();

    quint32 UpdateTimerCount = 0; // ticks since the last check
    bool UpdateChecked = false;   // the first check has run
};

// Fetches the document from the update server named in the settings store and prints what it
// asks for when it arrives. A failed fetch or an unusable document prints nothing.
void CheckForUpdate();
