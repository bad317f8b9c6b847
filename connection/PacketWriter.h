// Where framed packets go (and which socket a handler may close): the chat-server or the BNLS
// socket. The main window's sockets implement it; tests record what would have been written.
#pragma once

#include <QByteArray>

enum class PacketRoute { Bncs, Bnls };

class IPacketWriter {
public:
    virtual ~IPacketWriter() = default;
    virtual bool IsConnected(PacketRoute route) const = 0;
    // False when the socket refused the bytes.
    virtual bool Write(PacketRoute route, const QByteArray& bytes) = 0;
    // Closes that socket (a close we start: never reported as the peer's).
    virtual void Close(PacketRoute route) = 0;
};
