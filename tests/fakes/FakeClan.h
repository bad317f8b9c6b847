// The clan of an account of the fake chat server.
#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace fakes {

struct FakeClanMember {
    QByteArray name;
    quint8 rank = 0;
    quint8 online = 0;
    QByteArray location;
};

struct FakeClan {
    QByteArray tag;  // as shown, "QV"; the server reverses and pads it on the wire itself
    quint8 rank = 0; // the account's own rank
    QByteArray motd;
    QList<FakeClanMember> members;
    QList<QByteArray> candidates; // whom an availability check (0x70) finds
};

// A TAG field: reversed, NUL-padded to four bytes.
QByteArray TagField(const QByteArray& tag);

} // namespace fakes
