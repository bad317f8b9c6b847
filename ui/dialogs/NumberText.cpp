/*
 * Reads numbers typed into text boxes: the leading decimal number rounded to a whole one, that
 * number checked against a range, leading hexadecimal digits as a 32-bit pattern, and the reverse,
 * a 32-bit pattern written as hex.
 */
#include "ui/dialogs/NumberText.h"

#include <QRegularExpression>
#include <cmath>

double WholeNumberOfText(const QString& text) {
    static const QRegularExpression leadingNumber(
        QStringLiteral("^\\s*([+-]?)([0-9]*)(\\.[0-9]*)?"));
    const QRegularExpressionMatch match = leadingNumber.match(text);
    const QString digits = match.captured(2);
    const QString fraction = match.captured(3);
    // A bare sign or a lone "." gives 0, while "-.5" has the two-character fraction ".5" and is
    // read.
    if (digits.isEmpty() && fraction.size() < 2)
        return 0;
    const double magnitude =
        (QStringLiteral("0") + digits + (fraction.size() < 2 ? QString() : fraction)).toDouble();
    // In the default rounding mode halves go to even: 2.5 gives 2 and 3.5 gives 4. The sign is
    // applied after rounding, so "-2.5" gives -2.
    const double rounded = std::nearbyint(magnitude);
    return match.captured(1) == QLatin1String("-") ? -rounded : rounded;
}

std::optional<qint32> WholeNumberWithin(const QString& text, qint32 lowest, qint32 highest) {
    const double number = WholeNumberOfText(text);
    // The range is checked on the double, so the cast below only ever sees values that fit.
    if (number < lowest || number > highest)
        return std::nullopt;
    return qint32(number);
}

std::optional<qint32> HexNumberOfText(const QString& text) {
    quint64 value = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Setting bit 0x20 folds A to F onto a to f.
        const char16_t lower = u | 0x20;
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (lower >= u'a' && lower <= u'f')
            digit = lower - u'a' + 10;
        if (digit < 0)
            break;
        value = value * 16 + quint64(digit);
        // The check runs after each digit, so "FFFFFFFF" fits and "100000000" is refused before
        // the value can grow further.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    // Going through quint32 keeps the bit pattern, so "FFFFFFFF" gives -1.
    return qint32(quint32(value));
}

QString HexText(qint32 number) {
    // HexText(-1) gives "FFFFFFFF", the reverse of HexNumberOfText.
    return QString::number(quint32(number), 16).toUpper();
}
