// Drives the two sockets of the connection: the Connect, Reconnect, Disconnect and Rejoin
// commands, the sockets' events, the cutting and dispatch of received frames, the keep-alive
// and the automatic reconnect. The main window's menu items and timer call in here.
#pragma once

#include "connection/ConnectionSettings.h"
#include "connection/FrameCutter.h"
#include "connection/PacketWriter.h"
#include "connection/WinsockClient.h"

#include <QObject>
#include <QTimer>
#include <functional>

class ConnectionDriver : public QObject, public IPacketWriter {
    Q_OBJECT
public:
    static constexpr quint16 ChatServerPort = 6112;
    static constexpr quint16 BnlsPort = 9367;
    // Received frames handled in one event-loop turn; the rest wait for the next turn, so the
    // window, the timers and the queue keep running however fast a server sends.
    static constexpr qsizetype FramesPerTurn = 64;
    // The most received bytes a frame buffer holds (room for the longest frame whole); the
    // socket's own capped buffer holds the next ones.
    static constexpr qsizetype FrameBufferCap = 64 * 1024;

    explicit ConnectionDriver(IConnectionSettings& settings, QObject* parent = nullptr);
    ~ConnectionDriver() override;

    void Connect();
    void Reconnect();
    void Disconnect();
    void RejoinChannel();
    // The 1000 ms keep-alive and automatic reconnect.
    void AliveTick();
    // Sends a queued line through the current connection; before the first chat-server
    // connect the connection is made on this first use, so an offline line is shown as
    // said like every later one.
    void SendChatLine(const QString& line);

    // Empties the outgoing chat queue at every chat-server connect; filled in by the queue
    // when it is built.
    std::function<void()> ClearQueue;

    WinsockClient wsBNCS;
    WinsockClient wsBNLS;
    qint64 LastConnect = 0;
    bool CanConnect = false;
    qint64 LastNullTick = 0;
    qint64 LastRejoinTick = 0;
    FrameBuffer BncsBuffer{Framing::Bncs};
    FrameBuffer BnlsBuffer{Framing::Bnls};

    // Socket events.
    void wsBNLS_Connect();
    void wsBNLS_DataArrival(qint64 bytesTotal);
    void wsBNLS_Error(int Number, const QString& Description);
    void wsBNCS_Connect();
    void wsBNCS_DataArrival(qint64 bytesTotal);
    void wsBNCS_Close();
    void wsBNCS_Error(int Number, const QString& Description);

    // The sockets as the packet buffer writes to them.
    bool IsConnected(PacketRoute route) const override;
    bool Write(PacketRoute route, const QByteArray& bytes) override;
    void Close(PacketRoute route) override;

private:
    bool HandleProxyReply(const QByteArray& bytes, qint64 bytesTotal);
    void LoadFrame(const ReceivedFrame& frame, Framing framing);
    // One bounded batch of each socket's received frames; each goes on at the next turn while
    // more are waiting.
    void HandleBncsBatch();
    void HandleBnlsBatch();
    void FinishPeerClose();
    void StartBnlsRoute(bool reconnecting);
    void ConnectChatServer();
    WinsockClient& Socket(PacketRoute route) {
        return route == PacketRoute::Bncs ? wsBNCS : wsBNLS;
    }

    IConnectionSettings& settings_;
    bool viaProxy_ = false; // the chat-server socket was aimed at the proxy
    QTimer bncsTurn_;
    QTimer bnlsTurn_;
    // The chat server closed while frames it sent before were still waiting; they are handled
    // before the close is.
    bool peerClosed_ = false;
};
