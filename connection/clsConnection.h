// The chat-server protocol of one connection: its logon state, one member per message and
// direction, and the dispatch of received messages by id.
#pragma once

#include "connection/ChatEvent.h"
#include "connection/ConnectionSettings.h"
#include "connection/clsPacket.h"
#include "core/ChatLine.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcConnection)

class clsConnection {
public:
    using ChatSink = std::function<void(const ChatLine&)>;

    // The packet carries the received frame and writes to the sockets; the sink takes every
    // chat line (the chat window by default).
    clsConnection(clsPacket& packet, IConnectionSettings& settings, ChatSink sink = {});
    ~clsConnection();
    clsConnection(const clsConnection&) = delete;
    clsConnection& operator=(const clsConnection&) = delete;

    // Calls the receive member of a chat-server message, the frame loaded into the packet
    // with the read position on its body; false for an id without one or a message out of turn
    // (ignored and logged).
    bool Dispatch(quint8 id);
    bool DispatchBnls(quint8 id);

    // Version check and key authentication.
    void Send0x00();
    void Recv0x00();
    void Send0x50();
    void Send0x25();
    void Recv0x25();
    void Recv0x50();
    void SendBNLS0x09();
    void SendBNLS0x1A();
    void RecvBNLS0x1A_or_0x09();
    void Recv0x51();

    // Account logon.
    void Send0x3A();
    void Recv0x3A();
    void Send0x3D();
    void Recv0x3D();
    void Send0x31();
    void Recv0x31();
    void Send0x53();
    void Recv0x53();
    void Recv0x54();
    void Send0x52();
    void Recv0x52();
    void Recv0x57();
    void Send0x55();
    void Recv0x55();
    void Recv0x56();
    void Send0x59();
    void Send0x5A();
    void Send0x5B();
    void FreeNLS();

    // Chat entry and chat events.
    void Send0x0A();
    void Recv0x0A();
    void SendRejoin();
    void Send0x46();
    void Recv0x46();
    void Send0x0E(const QString& Text);
    void Recv0x0F();
    // Hands one decoded event to its handler.
    void HandleChatEvent(const ChatEvent& event);

    // Asks for the bot's own account data once chat is entered (message 0x26 of the user-data
    // handling, which fills this in when it is built; until then nothing is asked). Shared by
    // every connection.
    static inline std::function<void()> RequestOwnAccountData;

    // Per-connection state, all 0, False or empty at the start.
    bool UsesNLS = false;
    quint32 ClientToken = 0;
    quint32 ServerToken = 0;
    qint32 MPQNumber = 0;
    QByteArray MPQFileTime;
    QString ArchiveName;
    QString ChecksumFormula;
    bool PingAnswered = false;
    quint32 NLSHandle = 0;
    quint32 OldNLSHandle = 0;
    bool ChatRequested = false; // the bot asked to enter chat (0x0A sent)
    bool InChat = false;        // the server's enter-chat answer came after that

private:
    enum class HashRoute { Local, Bnls };
    bool Expects(quint8 id) const;
    void Print(ChatColor color, const QString& text);
    void CheckVersionLocally();
    void SendKeyProof(quint32 version, quint32 checksum, const QString& exeInfo, HashRoute route);
    bool InsertKeyBlock(const QString& key, bool expansion, HashRoute route);
    void FailKeyProof(const QString& line, HashRoute route);
    bool TakeServerKey(QByteArray& salt, QByteArray& b);
    bool TakeServerProof(QByteArray& m2);
    void ReportAndStoreNewPassword(bool report);
    void EnterChatAfterProof(qint32 status);
    LogonSettings Cfg() const { return settings_.Read(); }

    clsPacket& packet_;
    IConnectionSettings& settings_;
    ChatSink sink_;
};
