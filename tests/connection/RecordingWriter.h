// A packet writer that records every write per socket, for tests of senders.
#pragma once

#include "connection/PacketWriter.h"

#include <QList>

// Stands in for both sockets, keeping every write in the list for its route and returning
// acceptWrites whether or not that route is connected. IsConnected reads the per-route flags,
// which start true. Close clears the route's connected flag and sets its Closed flag, so a test
// can see which socket was shut.
class RecordingWriter : public IPacketWriter {
public:
    bool IsConnected(PacketRoute route) const override {
        return route == PacketRoute::Bncs ? bncsConnected : bnlsConnected;
    }
    bool Write(PacketRoute route, const QByteArray& bytes) override {
        (route == PacketRoute::Bncs ? bncs : bnls).append(bytes);
        return acceptWrites;
    }
    void Close(PacketRoute route) override {
        (route == PacketRoute::Bncs ? bncsConnected : bnlsConnected) = false;
        (route == PacketRoute::Bncs ? bncsClosed : bnlsClosed) = true;
    }
    bool bncsClosed = false;
    bool bnlsClosed = false;
    bool bncsConnected = true;
    bool bnlsConnected = true;
    bool acceptWrites = true;
    QList<QByteArray> bncs;
    QList<QByteArray> bnls;
};
