#include "connection/clsConnection.h"

#include "platform/bncsutil/bncsutil.h"

#include <QHash>

Q_LOGGING_CATEGORY(lcConnection, "quorvanel.connection")

namespace {

using Receiver = void (clsConnection::*)();

const QHash<quint8, Receiver>& ChatServerReceivers() {
    // Nothing receives the clan ids 0x7B, 0x80 and 0x82.
    static const QHash<quint8, Receiver> table{
        {0x00, &clsConnection::Recv0x00}, {0x25, &clsConnection::Recv0x25},
        {0x50, &clsConnection::Recv0x50}, {0x51, &clsConnection::Recv0x51},
        {0x31, &clsConnection::Recv0x31}, {0x3A, &clsConnection::Recv0x3A},
        {0x3D, &clsConnection::Recv0x3D}, {0x52, &clsConnection::Recv0x52},
        {0x53, &clsConnection::Recv0x53}, {0x54, &clsConnection::Recv0x54},
        {0x55, &clsConnection::Recv0x55}, {0x56, &clsConnection::Recv0x56},
        {0x57, &clsConnection::Recv0x57}, {0x0A, &clsConnection::Recv0x0A},
        {0x0F, &clsConnection::Recv0x0F}, {0x46, &clsConnection::Recv0x46},
        {0x70, &clsConnection::Recv0x70}, {0x71, &clsConnection::Recv0x71},
        {0x72, &clsConnection::Recv0x72}, {0x73, &clsConnection::Recv0x73},
        {0x74, &clsConnection::Recv0x74}, {0x75, &clsConnection::Recv0x75},
        {0x76, &clsConnection::Recv0x76}, {0x77, &clsConnection::Recv0x77},
        {0x78, &clsConnection::Recv0x78}, {0x79, &clsConnection::Recv0x79},
        {0x7A, &clsConnection::Recv0x7A}, {0x7C, &clsConnection::Recv0x7C},
        {0x7D, &clsConnection::Recv0x7D}, {0x7E, &clsConnection::Recv0x7E},
        {0x7F, &clsConnection::Recv0x7F}, {0x81, &clsConnection::Recv0x81},
        {0x26, &clsConnection::Recv0x26},
    };
    return table;
}

} // namespace

clsConnection::clsConnection(clsPacket& packet, IConnectionSettings& settings, ChatSink sink)
    : packet_(packet), settings_(settings), sink_(std::move(sink)) {
    if (!sink_)
        sink_ = [](const ChatLine& line) { AppendChatLine(line); };
}

// NLS states of a logon that never finished are released with their connection.
clsConnection::~clsConnection() {
    FreeNLS();
}

bool clsConnection::Dispatch(quint8 id) {
    const auto receiver = ChatServerReceivers().constFind(id);
    if (receiver == ChatServerReceivers().cend()) {
        qCDebug(lcConnection, "ignored chat-server message 0x%02X", id);
        return false;
    }
    if (!Expects(id))
        return IgnoreOutOfTurn("chat-server", id);
    (this->*receiver.value())();
    if (id == 0x0A)
        InChat = true;
    return true;
}

bool clsConnection::DispatchBnls(quint8 id) {
    if (id != 0x09 && id != 0x1A) {
        qCDebug(lcConnection, "ignored BNLS message 0x%02X", id);
        return false;
    }
    if (LogonOver())
        return IgnoreOutOfTurn("BNLS", id);
    RecvBNLS0x1A_or_0x09();
    return true;
}

// A server that skips the logon must not get the bot into chat without its proof checked: the
// enter-chat answer counts only once the bot asked for it, and only the first one, and chat
// events only once in chat. A password-change answer counts only for a change the bot sent.
// Once the logon is over no logon answer counts: taking one again would log on anew, switch the
// logon system or print a failure that did not happen.
bool clsConnection::Expects(quint8 id) const {
    if (LogonOver() && IsLogonAnswer(id))
        return false;
    switch (id) {
    case 0x0A:
        return ChatRequested && !InChat;
    case 0x0F:
        return InChat;
    case 0x31:
        return changeStep_ == ChangeStep::OldSystem;
    case 0x55:
        return changeStep_ == ChangeStep::NlsStart;
    case 0x56:
        return changeStep_ == ChangeStep::NlsProof;
    default:
        return true;
    }
}

bool clsConnection::IsLogonAnswer(quint8 id) {
    switch (id) {
    case 0x50: // version check and key proof
    case 0x51:
    case 0x3A: // old logon system
    case 0x3D:
    case 0x31:
    case 0x52: // NLS
    case 0x53:
    case 0x54:
    case 0x55:
    case 0x56:
    case 0x57:
        return true;
    default:
        return false;
    }
}

bool clsConnection::IgnoreOutOfTurn(const char* server, quint8 id) {
    qCWarning(lcConnection, "ignored %s message 0x%02X out of turn", server, id);
    ReportOutOfTurn(id);
    return false;
}

// While the logon runs, the user is told once of an answer out of turn that would otherwise
// leave it stopped without a word: chat before the bot asked to enter it means the server skipped
// the rest of the logon, and a password-change answer the bot never asked for may stand in for
// the answer it waits for.
void clsConnection::ReportOutOfTurn(quint8 id) {
    if (ChatRequested)
        return;
    QString notice;
    if (id == 0x0A || id == 0x0F)
        notice = "Received an answer out of turn from Battle.Net, the logon did not complete.";
    else if (id == 0x31 || id == 0x55 || id == 0x56)
        notice = "Received a password change answer out of turn from Battle.Net, it was ignored.";
    if (notice.isEmpty() || outOfTurnReported_.contains(notice))
        return;
    outOfTurnReported_.append(notice);
    Print(ColorError, notice);
}

void clsConnection::Print(ChatColor color, const QString& text) {
    sink_(ChatLine{{color, text}});
}

void clsConnection::FreeNLS() {
    if (NLSHandle != 0)
        nls_free(NLSHandle);
    if (OldNLSHandle != 0)
        nls_free(OldNLSHandle);
    NLSHandle = 0;
    OldNLSHandle = 0;
}
