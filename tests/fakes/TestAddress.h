// Loopback addresses for the fake servers: distinct per test case, and per test process, so
// the same test running in two build trees at once never meets the other's servers.
#pragma once

#include <QCoreApplication>
#include <QHostAddress>
#include <QString>

namespace fakes {

// The n-th address of this process (n from 1 to 250).
inline QString TestAddress(int n) {
    const qint64 pid = QCoreApplication::applicationPid();
    return QString("127.%1.%2.%3").arg(10 + pid % 240).arg(1 + (pid / 240) % 250).arg(n);
}

} // namespace fakes
