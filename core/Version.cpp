/*
 * Formats the version numbers as text, with the minor and revision parts at fixed widths.
 */
#include "core/Version.h"

namespace {
// Pads with zeros, then keeps the last digits: 8 at width 2 gives "08", and 12345 at width 4 gives
// "2345".
QString LastDigits(int value, int digits) {
    return QString::number(value).rightJustified(digits, '0').right(digits);
}
} // namespace

QString GetBuildSuffix() {
    return QString();
}

QString GetVersionString(bool includeRevision) {
    QString text = QString::number(VersionMajor) + "." + LastDigits(VersionMinor, 2);
    if (includeRevision)
        text += "." + LastDigits(VersionRevision, 4);
    return text + GetBuildSuffix();
}
