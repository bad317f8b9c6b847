// The chat-server protocol of one connection: its logon state, one member per message and
// direction, and the dispatch of received messages by id.
#pragma once

#include "connection/ConnectionSettings.h"
#include "connection/clsPacket.h"
#include "core/ChatEvent.h"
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
    // Prints the events the connection shows itself (6 and 19) and hands every other one, the
    // error 19 after it is shown, to ChatEventHandler.
    void HandleChatEvent(const ChatEvent& event);

    // Clan messages. The replies of the clan creator and the invitations reach their windows
    // through ClanEventHooks(); the clan state lives in the globals of core/BotState.h.
    void Recv0x70();
    void Recv0x71();
    void Recv0x72();
    void Recv0x75();
    void Recv0x73();
    void Recv0x74();
    void Recv0x77();
    void Recv0x79();
    void Recv0x7A();
    void Recv0x7E();
    void Recv0x7F();
    void Recv0x81();
    void Send0x7D();
    void Recv0x7D();
    void Send0x73();
    void Send0x78_Leave();
    void Recv0x78();
    void Recv0x76();
    void Send0x7B(const QString& NewMOTD);
    void Send0x7C();
    void Recv0x7C();
    void Send0x7A(const QString& Account, quint8 NewRank);
    void Send0x77(const QString& Account);
    void Send0x78(const QString& Account);
    void Send0x74(const QString& NewChief);
    // The requests of the clan creator and the answers of the invitation windows.
    void Send0x70(const QString& Tag);
    void Send0x71(const QString& ClanName, const QString& Tag, const QStringList& Names);
    void Send0x72(const QString& Tag, const QString& Inviter, bool Accept);
    void Send0x79(const QString& Tag, const QString& Inviter, bool Accept);
    // User data: the bot's own account data and profile (Yours), another user's profile, and
    // writing the bot's own profile.
    void Send0x26(bool Yours, const QString& UserName);
    void Recv0x26();
    void Send0x27(const QString& Sex, const QString& Location, const QString& Description);
    // Asks for the bot's own account data once chat is entered.
    void RequestOwnAccountData() { Send0x26(true, QString()); }
    // Installed when the bot profile editor first opens; from then on a profile reply
    // for the bot's own account fills the editor instead of the chat window. Shared by every
    // connection.
    static inline std::function<void(const QString& sex, const QString& location,
                                     const QString& description)>
        FillBotProfileEditor;
    // Where every other chat event goes: the channel's table of handlers, installed by the
    // program; while it is empty those events are dropped. Shared by every connection.
    static inline ChatEventEntry ChatEventHandler;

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
    // The bot asked to enter chat: every answer of the logon has come.
    bool LogonOver() const { return ChatRequested; }
    static bool IsLogonAnswer(quint8 id);
    bool IgnoreOutOfTurn(const char* server, quint8 id);
    void Print(ChatColor color, const QString& text);
    void CheckVersionLocally();
    void SendKeyProof(quint32 version, quint32 checksum, const QString& exeInfo, HashRoute route);
    bool InsertKeyBlock(const QString& key, bool expansion, HashRoute route);
    void FailKeyProof(const QString& line, HashRoute route);
    bool TakeServerKey(QByteArray& salt, QByteArray& b);
    bool TakeServerProof(QByteArray& m2);
    bool ReportAndStoreNewPassword(bool report);
    void ReportOutOfTurn(quint8 id);
    void EnterChatAfterProof(qint32 status);
    bool InsertClanTag(const QString& tag);
    void SendInvitationAnswer(quint8 id, const QString& tag, const QString& inviter, quint8 answer);
    void ReadInvitation(int inviteType);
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
    QStringList outOfTurnReported_; // each notice is shown once
    // The answer a password change the bot sent in this connection waits for; the server's
    // change answers count only then.
    enum class ChangeStep { None, OldSystem, NlsStart, NlsProof };
    ChangeStep changeStep_ = ChangeStep::None;
    // The bot's last 0x00 and whether its answer is still to come (servers that echo every
    // 0x00 answer it).
    bool nullUnanswered_ = false;
    qint64 nullSentTick_ = 0;
};
