// Fuzzes the frame cutter of both protocols, the packet buffer's reads and every receive
// member of the protocol with hostile streams, and the clan requests with hostile texts.
#include "connection/ClanEvents.h"
#include "connection/FrameCutter.h"
#include "connection/clsConnection.h"
#include "connection/clsPacket.h"
#include "core/BotState.h"
#include "platform/Clock.h"
#include "tests/connection/RecordingWriter.h"
#include "tests/connection/TestConnectionSettings.h"

#include <cstddef>
#include <cstdint>

namespace {

// Reads every field kind from a frame until the reads run past its end.
void ReadEverything(const QByteArray& frame, quint8 seed) {
    clsPacket packet;
    packet.SetData(frame);
    for (int i = 0; i < 64 && !packet.ReadPastEnd(); ++i) {
        switch ((seed + i) % 6) {
        case 0:
            packet.GetBYTE();
            break;
        case 1:
            packet.GetWORD();
            break;
        case 2:
            packet.GetDWORD();
            break;
        case 3:
            packet.GetCSTR();
            break;
        case 4:
            packet.GetBSTR(seed % 40);
            break;
        case 5:
            packet.Skip(seed % 9);
            break;
        }
    }
}

// Hooks that read all they are handed, so that what the clan receivers build is touched.
void InstallClanHooks() {
    ClanEventHandlers& h = ClanEventHooks();
    static qsizetype touched = 0;
    h.MemberList = [](const QList<ClanMember>& members) {
        for (const ClanMember& m : members)
            touched += m.Name.size() + m.Rank + m.Online;
    };
    h.MemberRemoved = [](const QString& name) { touched += name.size(); };
    h.MemberStatus = [](const ClanMember& m) { touched += m.Name.size() + m.Rank; };
    h.RemovedFromClan = [] { ++touched; };
    h.AvailabilityChecked = h.InvitationsAnswered = [](const ClanCreatorReply& r) {
        touched += r.text.size() + r.names.join(QString()).size();
    };
    h.Invited = [](const ClanInvitation& i) {
        touched += i.tag.size() + i.clanName.size() + i.inviter.size();
        if (i.tag.size() > 4)
            __builtin_trap();
    };
}

// Every clan request with texts taken from the frames; none may leave a body behind.
void SendClanRequests(clsConnection& connection, clsPacket& packet, const QByteArray& frame) {
    const QString text = QString::fromLatin1(frame);
    const QString tag = text.left(frame.size() % 7);
    connection.Send0x70(tag);
    connection.Send0x71(text, tag, text.split(','));
    connection.Send0x72(tag, text, frame.size() & 1);
    connection.Send0x79(tag, text, frame.size() & 2);
    connection.Send0x74(text);
    connection.Send0x77(text);
    connection.Send0x78(text);
    connection.Send0x7A(text, quint8(frame.size() % 5));
    connection.Send0x7B(text.repeated(frame.size() > 2000 ? 40 : 1));
    if (!packet.Body().isEmpty())
        __builtin_trap();
}

const QStringList kProducts{"STAR", "W2BN", "D2DV", "D2XP", "WAR3", "W3XP", "JSTR"};

// Hands every frame to a fresh connection that has a logon under way, so the NLS members
// meet live state as well as none.
void DispatchAll(Framing framing, const QList<ReceivedFrame>& frames, quint8 seed) {
    RecordingWriter writer;
    clsPacket packet(&writer);
    TestConnectionSettings settings;
    settings.cfg.ProductID = kProducts[seed % kProducts.size()];
    settings.cfg.UserName = "fuzz";
    settings.cfg.Password = "pw";
    settings.cfg.NewPassword = (seed & 0x10) ? "new" : "";
    settings.cfg.CDKey = "1234567890123";
    settings.cfg.ExpansionCdkey = "3210987654325";
    settings.cfg.EMail = "a@b";
    settings.cfg.NewEmail = (seed & 0x20) ? "c@d" : "";
    settings.cfg.LocalHashing = seed & 0x40;
    settings.cfg.News = true;
    settings.cfg.AccountData = true;
    settings.cfg.Ping = seed % 3;
    settings.cfg.HashPath = "/nonexistent";
    clsConnection connection(packet, settings, [](const ChatLine&) {});
    InstallClanHooks();
    BotClanTag = (seed & 0x08) ? "AB" : "";
    BotClanRank = seed % 5;
    if (seed & 0x80) {
        connection.UsesNLS = true;
        connection.Send0x53();
    }
    // User-data replies meet pending requests of both kinds, numbered from a clock that
    // stands still so that replies can name them; the bot's own profile may go to the editor.
    static ManualClock clock;
    SetClock(&clock);
    clsConnection::FillBotProfileEditor = nullptr;
    if (seed & 0x02)
        clsConnection::FillBotProfileEditor = [](const QString&, const QString&, const QString&) {};
    if (seed & 0x08) {
        connection.Send0x26(true, QString());
        connection.Send0x26(false, (seed & 0x04) ? "fuzz" : "other");
    }
    for (const ReceivedFrame& frame : frames) {
        packet.SetData(frame.bytes);
        packet.Skip(HeaderSize(framing));
        if (framing == Framing::Bncs)
            connection.Dispatch(frame.id);
        else
            connection.DispatchBnls(frame.id);
    }
    if (!frames.isEmpty())
        SendClanRequests(connection, packet, frames.last().bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const Framing framing = (data[0] & 1) ? Framing::Bnls : Framing::Bncs;
    const qsizetype chunk = 1 + (data[0] >> 1);
    const QByteArrayView stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const CutResult whole = CutFrames(framing, stream);
    FrameBuffer buffer(framing);
    QList<ReceivedFrame> pieces;
    for (qsizetype at = 0; at < stream.size(); at += chunk)
        pieces += buffer.Feed(stream.sliced(at, qMin(chunk, stream.size() - at)));
    // Feeding in pieces must cut exactly what cutting the whole stream does.
    if (pieces.size() != whole.frames.size())
        __builtin_trap();
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // The id comes from the same header the cutter read.
        const FrameSpan& span = whole.frames[i];
        if (pieces[i].id != span.id || pieces[i].bytes != stream.sliced(span.offset, span.length))
            __builtin_trap();
        ReadEverything(pieces[i].bytes, data[0]);
    }
    DispatchAll(framing, pieces, data[0]);
    return 0;
}
