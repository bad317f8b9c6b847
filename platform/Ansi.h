// The one place where text meets the 8-bit code page of the wire and of the hashing library
// (Windows-1252). Raw byte fields (hashes, tokens, tags) never pass through here.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Characters outside the code page become '?'.
QByteArray ToAnsi(const QString& text);
// Every byte maps to a character; the five bytes the code page leaves unassigned map to the
// control character of the same value.
QString FromAnsi(QByteArrayView bytes);
