// Building blocks of a protocol frame's body, for tests that write frames by hand.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace testsupport {

// A 32-bit value, least significant byte first.
inline QByteArray Le32(quint32 value) {
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char(value >> (8 * i));
    return out;
}

// A string with its terminating NUL.
inline QByteArray Text(const QByteArray& text) {
    return text + '\0';
}

} // namespace testsupport
