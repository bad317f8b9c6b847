/*
 * Drives the chat-server (wsBNCS) and BNLS sockets and feeds received frames to the shared
 * connection object. Connect and Reconnect either open the chat server directly or reach BNLS
 * first, whose connect then opens the chat server, directly or through a SOCKS proxy. Received
 * bytes go into one frame buffer per socket and are handled at most FramesPerTurn frames per turn,
 * each frame loaded into the shared packet and dispatched by id; a zero-delay single-shot timer
 * schedules the next turn. A close by the server waits until the pending turns are done. The
 * shared Connection and Packet write back through this driver and are reset when it goes.
 */
#include "connection/ConnectionDriver.h"

#include "connection/ConnectionGlobals.h"
#include "connection/ProxyReply.h"
#include "core/BotState.h"
#include "core/ChatLine.h"
#include "core/ProfileRequired.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"

namespace {

// AliveTick sends a keep-alive 0x00 once more than this many ms have passed since the last one.
constexpr qint64 kKeepAliveMs = 59999;
// An automatic reconnect waits until more than this many ms have passed since the last chat-server
// connect.
constexpr qint64 kReconnectAfterMs = 120000;
// A rejoin within this many ms of the last attempt is refused, and the refused attempt still
// restarts the wait.
constexpr qint64 kRejoinEveryMs = 2500;

bool HashesLocally(const LogonSettings& cfg) {
    // QStringList::contains compares case-sensitively here, so the product id must match one of
    // these four exactly.
    static const QStringList products{"D2DV", "D2XP", "WAR3", "W3XP"};
    return cfg.LocalHashing && products.contains(cfg.ProductID);
}

clsPacket& ThePacket(IPacketWriter* writer) {
    // Built lazily with this driver as its writer; wsBNCS_Connect replaces it on each chat-server
    // connect.
    if (!Packet)
        Packet = std::make_unique<clsPacket>(writer);
    return *Packet;
}

} // namespace

// Loads the frame into the packet with the read position on its body.
void ConnectionDriver::LoadFrame(const ReceivedFrame& frame, Framing framing) {
    clsPacket& packet = ThePacket(this);
    packet.SetData(frame.bytes);
    packet.Skip(HeaderSize(framing));
}

ConnectionDriver::ConnectionDriver(IConnectionSettings& settings, QObject* parent)
    : QObject(parent), wsBNCS("wsBNCS", this), wsBNLS("wsBNLS", this), settings_(settings) {
    connect(&wsBNLS, &WinsockClient::Connected, this, &ConnectionDriver::wsBNLS_Connect);
    connect(&wsBNLS, &WinsockClient::DataArrival, this, &ConnectionDriver::wsBNLS_DataArrival);
    connect(&wsBNLS, &WinsockClient::Error, this, &ConnectionDriver::wsBNLS_Error);
    connect(&wsBNCS, &WinsockClient::Connected, this, &ConnectionDriver::wsBNCS_Connect);
    connect(&wsBNCS, &WinsockClient::DataArrival, this, &ConnectionDriver::wsBNCS_DataArrival);
    connect(&wsBNCS, &WinsockClient::Closed, this, &ConnectionDriver::wsBNCS_Close);
    connect(&wsBNCS, &WinsockClient::Error, this, &ConnectionDriver::wsBNCS_Error);
    // Zero-interval single-shot timers: each runs one more batch on a later pass of the event
    // loop, so a flood of frames lets other events in between turns.
    for (QTimer* turn : {&bncsTurn_, &bnlsTurn_}) {
        turn->setSingleShot(true);
        turn->setInterval(0);
    }
    connect(&bncsTurn_, &QTimer::timeout, this, &ConnectionDriver::HandleBncsBatch);
    connect(&bnlsTurn_, &QTimer::timeout, this, &ConnectionDriver::HandleBnlsBatch);
}

ConnectionDriver::~ConnectionDriver() {
    // The sockets outlive the turn timers and report their close while they go.
    wsBNCS.disconnect(this);
    wsBNLS.disconnect(this);
    // The globals write through this driver; none may outlive it.
    Connection.reset();
    Packet.reset();
}

void ConnectionDriver::SendChatLine(const QString& line) {
    // A chat line sent before any chat-server connect still gets a connection object built on the
    // shared packet.
    if (!Connection)
        Connection = std::make_unique<clsConnection>(ThePacket(this), settings_);
    Connection->Send0x0E(line);
}

void ConnectionDriver::Connect() {
    const LogonSettings cfg = settings_.Read();
    if (cfg.Profile.isEmpty()) {
        AppendChatLine(ColorError, "Cannot connect using a null profile." + LoadProfileHint());
        return;
    }
    // Unlike Reconnect, Connect refuses while the chat-server socket is connected.
    if (wsBNCS.IsConnected()) {
        AppendChatLine(ColorError, "Error: It appears the connection is already alive, try "
                                   "hitting 'Reconnect' instead.");
        return;
    }
    if (HashesLocally(cfg)) {
        // Cleared so HandleProxyReply never reads the first bytes of a direct connection as a
        // proxy reply.
        viaProxy_ = false;
        wsBNCS.Connect(cfg.Server, ChatServerPort);
        AppendChatLine(ColorProgress, "Connecting to Battle.Net using local hashing...");
        return;
    }
    // BNLS is reached first; wsBNLS_Connect then opens the chat-server connection.
    wsBNLS.Connect(cfg.bnlsServer, BnlsPort);
    AppendChatLine(ColorProgress, "Connecting to BNLS for remote hashing...");
}

void ConnectionDriver::Reconnect() {
    const LogonSettings cfg = settings_.Read();
    if (cfg.Profile.isEmpty()) {
        AppendChatLine(ColorError, "Cannot reconnect using a null profile." + LoadProfileHint());
        return;
    }
    // The products whose version check needs BNLS take the BNLS route even with local hashing
    // ticked; a direct connection would wait for an answer that never comes.
    if (HashesLocally(cfg)) {
        viaProxy_ = false;
        wsBNCS.Connect(cfg.Server, ChatServerPort);
        AppendChatLine(ColorProgress, "Connecting to Battle.Net...");
        return;
    }
    wsBNLS.Connect(cfg.bnlsServer, BnlsPort);
    AppendChatLine(ColorInfo, wsBNCS.IsConnected() ? "Reconnecting to BNLS for remote hashing..."
                                                   : "Connecting to BNLS for remote hashing...");
}

void ConnectionDriver::Disconnect() {
    // A disconnect by the user drops any deferred peer close, so no second "Disconnected!" follows
    // from a pending batch.
    peerClosed_ = false;
    BncsBuffer.Clear();
    wsBNCS.Close();
    AppendChatLine(ColorError, "Disconnected!");
    // Keeps AliveTick from reconnecting on its own until the next chat-server connect sets it
    // again.
    CanConnect = false;
}

void ConnectionDriver::RejoinChannel() {
    // LoggedOnTick at zero or below means not logged on.
    if (!wsBNCS.IsConnected() || LoggedOnTick <= 0) {
        Prompts().MessageBox("You cannot rejoin the channel when you are not logged in to "
                             "Battle.Net!",
                             PromptButtons::Ok, PromptIcon::Exclamation, "Quorvanel");
        return;
    }
    const qint64 now = GetTickCount();
    // Example: last attempt at 10000, now 12000: 2000 is within 2500, so it is refused, and since
    // LastRejoinTick becomes 12000 the next one passes only after 14500.
    if (now - LastRejoinTick <= kRejoinEveryMs) {
        AppendChatLine(ColorError, "Cannot rejoin that often.");
    } else {
        // Without a connection object the line is still shown though nothing is sent.
        if (Connection)
            Connection->SendRejoin();
        AppendChatLine(ColorProgress, "Attempting to rejoin the channel..");
    }
    LastRejoinTick = now;
}

void ConnectionDriver::AliveTick() {
    const qint64 now = GetTickCount();
    // Example: last keep-alive at 0, ticks at 59999 and 60000: only the second sends, since the
    // gap must exceed 59999.
    if (now - LastNullTick > kKeepAliveMs) {
        if (Connection)
            Connection->Send0x00();
        LastNullTick = now;
    }
    // A BNLS connect still under way is left to finish rather than restarted every second.
    const bool attemptUnderway =
        wsBNCS.IsConnecting() || wsBNCS.IsConnected() || wsBNLS.IsConnecting();
    // Example: connected at 0 and never logged on, with no socket busy: the tick at 120001 ms
    // reconnects, the one at 120000 does not.
    if (CanConnect && LoggedOnTick == 0 && !attemptUnderway &&
        now - LastConnect > kReconnectAfterMs)
        Reconnect();
}

void ConnectionDriver::wsBNLS_Connect() {
    // Bytes left from an earlier BNLS connection would otherwise be joined with the new stream.
    BnlsBuffer.Clear();
    AppendChatLine(ColorInfo, "Connected to BNLS server!");
    ConnectChatServer();
}

void ConnectionDriver::ConnectChatServer() {
    const LogonSettings cfg = settings_.Read();
    // Remembered per attempt: HandleProxyReply reads proxy replies only when both this and the
    // current setting say proxy.
    viaProxy_ = cfg.UseProxy;
    if (cfg.UseProxy) {
        wsBNCS.Connect(cfg.ProxyServer, quint16(cfg.ProxyPort));
        AppendChatLine(ColorProgress, "Connecting to SOCKS Proxy...");
    } else {
        wsBNCS.Connect(cfg.Server, ChatServerPort);
        AppendChatLine(ColorProgress, "Connecting to Battle.Net...");
    }
}

void ConnectionDriver::wsBNLS_DataArrival(qint64) {
    // While a turn is scheduled, new data waits for it, so frames stay in arrival order and
    // batches never nest.
    if (!bnlsTurn_.isActive())
        HandleBnlsBatch();
}

void ConnectionDriver::HandleBnlsBatch() {
    // Reads only what fits beside the bytes still pending, keeping the buffer within
    // FrameBufferCap.
    BnlsBuffer.Append(wsBNLS.Read(FrameBufferCap - BnlsBuffer.Pending()));
    // At most FramesPerTurn frames are handled now; the rest wait for the next turn.
    const QList<ReceivedFrame> frames = BnlsBuffer.Take(FramesPerTurn);
    for (const ReceivedFrame& frame : frames) {
        // An answer for a chat-server connection that is gone would be sent to a closed socket.
        if (!wsBNCS.IsConnected()) {
            qCDebug(lcConnection, "ignored BNLS message 0x%02X: the chat server is not connected",
                    frame.id);
            continue;
        }
        LoadFrame(frame, Framing::Bnls);
        if (Connection)
            Connection->DispatchBnls(frame.id);
    }
    // Frames taken before the malformed data have already been dispatched at this point.
    if (BnlsBuffer.Malformed()) {
        BnlsBuffer.Clear();
        wsBNLS.Close();
        AppendChatLine(ColorError,
                       "Received a malformed message from the BNLS server, disconnecting.");
        return;
    }
    // A full batch or unread socket bytes mean more may be waiting, so another turn is scheduled;
    // otherwise the next DataArrival starts one.
    if (frames.size() == FramesPerTurn || wsBNLS.BytesAvailable() > 0)
        bnlsTurn_.start();
}

void ConnectionDriver::wsBNLS_Error(int Number, const QString& Description) {
    AppendChatLine(ColorError,
                   "BNLS Socket Error #" + QString::number(Number) + " -- " + Description);
}

void ConnectionDriver::wsBNCS_Connect() {
    // A deferred close of the previous connection finishes first, so its "Disconnected!" comes
    // before the new "Connected" line.
    if (peerClosed_)
        FinishPeerClose();
    LoggedOnTick = 0;
    BncsBuffer.Clear();
    Connection.reset();
    // The old connection is reset before the packet it was built on is replaced, then a fresh pair
    // is made for this connect.
    Packet = std::make_unique<clsPacket>(this);
    Connection = std::make_unique<clsConnection>(*Packet, settings_);
    if (ClearQueue)
        ClearQueue();
    // The chat-server port means a direct connection; any other port is the proxy, whose handshake
    // is not sent.
    if (wsBNCS.RemotePort() == ChatServerPort) {
        AppendChatLine(ColorInfo, "Connected to Battle.Net!");
        // A single 0x01 byte goes out ahead of the first framed messages.
        wsBNCS.Write(QByteArray(1, '\x01'));
        Connection->Send0x50();
        Connection->Send0x25();
    } else {
        AppendChatLine(ColorError, "Proxy support has not been done yet!");
    }
    // LastConnect starts AliveTick's reconnect wait, and CanConnect allows automatic reconnects.
    LastConnect = GetTickCount();
    CanConnect = true;
}

// True when the bytes were taken as a proxy reply and must not be framed; false hands them on to
// the frame buffer.
bool ConnectionDriver::HandleProxyReply(const QByteArray& bytes, qint64 bytesTotal) {
    // Only a connection made through the proxy can carry the proxy's reply.
    if (!viaProxy_ || !settings_.Read().UseProxy)
        return false;
    switch (ReadProxyReply(bytes, bytesTotal)) {
    case ProxyReply::NotAReply:
        return false;
    case ProxyReply::Granted:
        AppendChatLine(ColorInfo, "Proxy Request granted.");
        if (Connection) {
            Connection->Send0x50();
            Connection->Send0x25();
        }
        break;
    case ProxyReply::Rejected:
        AppendChatLine(ColorError, "Proxy Request Rejected or Failed.");
        wsBNCS.Close();
        break;
    case ProxyReply::NoIdent:
        AppendChatLine(ColorError,
                       "Proxy Request Rejected because SOCKS server cannot IDENT on the client.");
        wsBNCS.Close();
        break;
    case ProxyReply::OtherUser:
        AppendChatLine(ColorError, "Proxy Request Rejected because the Client Program and the ID "
                                   "Report Different User-IDs.");
        wsBNCS.Close();
        break;
    // An unrecognised reply is still consumed: its bytes are not framed and the socket stays open.
    case ProxyReply::Unknown:
        break;
    }
    return true;
}

void ConnectionDriver::wsBNCS_DataArrival(qint64) {
    if (!bncsTurn_.isActive())
        HandleBncsBatch();
}

void ConnectionDriver::HandleBncsBatch() {
    // What a socket we closed still held belongs to a connection that is gone.
    if (!wsBNCS.IsConnected() && !peerClosed_) {
        BncsBuffer.Clear();
        return;
    }
    // Taken before the read, so the proxy reply reader sees the socket's full count even when the
    // capped read returns less.
    const qint64 available = wsBNCS.BytesAvailable();
    const QByteArray bytes = wsBNCS.Read(FrameBufferCap - BncsBuffer.Pending());
    // Only bytes arriving with nothing buffered can start a proxy reply; once a frame is partly
    // buffered, bytes go straight to framing.
    if (BncsBuffer.Pending() == 0 && HandleProxyReply(bytes, available))
        return;
    BncsBuffer.Append(bytes);
    const QList<ReceivedFrame> frames = BncsBuffer.Take(FramesPerTurn);
    for (const ReceivedFrame& frame : frames) {
        if (!wsBNCS.IsConnected() && !peerClosed_) // a handler ended the connection
            break;
        LoadFrame(frame, Framing::Bncs);
        if (Connection)
            Connection->Dispatch(frame.id);
    }
    if (BncsBuffer.Malformed()) {
        // A length below the header size can never be cut; the stream would stall for good.
        peerClosed_ = false;
        BncsBuffer.Clear();
        wsBNCS.Close();
        LoggedOnTick = 0;
        AppendChatLine(ColorError, "Received a malformed message from Battle.Net, disconnecting.");
        return;
    }
    if (frames.size() == FramesPerTurn || wsBNCS.BytesAvailable() > 0)
        bncsTurn_.start();
    else if (peerClosed_)
        FinishPeerClose();
}

void ConnectionDriver::wsBNCS_Close() {
    // Frames the server sent before it closed are its last messages: they go first.
    if (bncsTurn_.isActive()) {
        // The pending turn reads on despite the closed socket, since peerClosed_ is set, and
        // finishes the close once drained.
        peerClosed_ = true;
        return;
    }
    FinishPeerClose();
}

void ConnectionDriver::FinishPeerClose() {
    // Clears the deferral flag, the unread frames and the logged-on tick, leaving AliveTick free
    // to reconnect.
    peerClosed_ = false;
    BncsBuffer.Clear();
    AppendChatLine(ColorError, "Disconnected!");
    LoggedOnTick = 0;
}

void ConnectionDriver::wsBNCS_Error(int Number, const QString& Description) {
    // An error counts as logged off, so AliveTick may reconnect once its other conditions hold.
    LoggedOnTick = 0;
    AppendChatLine(ColorError, "Socket Error #" + QString::number(Number) + " -- " + Description);
}

bool ConnectionDriver::IsConnected(PacketRoute route) const {
    // Any route other than Bncs is taken as BNLS.
    return route == PacketRoute::Bncs ? wsBNCS.IsConnected() : wsBNLS.IsConnected();
}

bool ConnectionDriver::Write(PacketRoute route, const QByteArray& bytes) {
    // With IsConnected and Close, this lets the packet writer that the driver hands to clsPacket
    // reach either server by route.
    return Socket(route).Write(bytes);
}

void ConnectionDriver::Close(PacketRoute route) {
    Socket(route).Close();
}
