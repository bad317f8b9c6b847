// Whether a text holds only the plain letters A to Z and digits 0 to 9, the characters the
// clan-ban command allows.
#pragma once

#include <QString>

// True when the text is exactly one letter A to Z, either case.
bool IsLetter(const QString& text);
// True when the text is not empty and holds only letters A to Z (either case) and digits.
bool IsAlphaNumeric(const QString& text);
