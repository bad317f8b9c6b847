// Character tests of the clan-ban command: only the letters A to Z and the digits 0 to 9.
#pragma once

#include <QString>

// True when the text is exactly one letter A to Z, either case.
bool IsLetter(const QString& text);
// True when the text is not empty and holds only letters A to Z (either case) and digits.
bool IsAlphaNumeric(const QString& text);
