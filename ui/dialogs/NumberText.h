// Numbers typed into the editors' text boxes, read the forgiving way the editors always have:
// the number at the start of the text, and 0 when there is none.
#pragma once

#include <QString>
#include <optional>

// The decimal number at the start of the text (after blanks: a sign, digits, a fraction),
// rounded to the nearest whole number, halves to even; 0 when the text starts with none.
double WholeNumberOfText(const QString& text);

// The whole number of the text when it lies within [lowest, highest], else nothing.
std::optional<qint32> WholeNumberWithin(const QString& text, qint32 lowest, qint32 highest);

// The hexadecimal digits at the start of the text as a 32-bit pattern (an empty or
// non-hexadecimal start gives 0); nothing when they need more than 32 bits.
std::optional<qint32> HexNumberOfText(const QString& text);
// The number as upper-case hexadecimal digits of its 32-bit pattern, without prefix.
QString HexText(qint32 number);
