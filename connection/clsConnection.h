// The chat-server protocol of one connection: its logon state, one member per message and
// direction, and the dispatch of received messages by id.
#pragma once

#include "connection/ChatEvent.h"
#include "connection/ConnectionSettings.h"
#include "connection/clsPacket.h"
#include "core/ChatLine.h"

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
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
    // with the read position on its body; false for an id without one (ignored and logged).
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

    // User data: the bot's own account data and profile (Yours), another user's profile, and
    // writing the bot's own profile.
    void Send0x26(bool Yours, const QString& UserName);
    void Recv0x26();
    void Send0x27(const QString& Sex, const QString& Location, const QString& Description);
    // Asks for the bot's own account data once chat is entered.
    void RequestOwnAccountData() { Send0x26(true, QString()); }
    // Installed by the bot profile editor when it first opens; from then on a profile reply
    // for the bot's own account fills the editor instead of the chat window. Shared by every
    // connection.
    static inline std::function<void(const QString& sex, const QString& location,
                                     const QString& description)>
        FillBotProfileEditor;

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

private:
    enum class HashRoute { Local, Bnls };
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
    void PrintProfileLines(const QStringList& profile);

    // A user-data request waiting for its reply, found by its request number.
    struct UserDataRequest {
        quint32 number;
        bool YourProfile;
        QString ProfileUser;
    };
    QList<UserDataRequest> userDataRequests_; // oldest first

    clsPacket& packet_;
    IConnectionSettings& settings_;
    ChatSink sink_;
};
