// Fuzzes the frame cutter of both protocols, the packet buffer's reads and every receive
// member of the protocol with hostile streams.
#include "connection/FrameCutter.h"
#include "connection/clsConnection.h"
#include "connection/clsPacket.h"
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
    if (seed & 0x80) {
        connection.UsesNLS = true;
        connection.Send0x53();
    }
    for (const ReceivedFrame& frame : frames) {
        packet.SetData(frame.bytes);
        packet.Skip(HeaderSize(framing));
        if (framing == Framing::Bncs)
            connection.Dispatch(frame.id);
        else
            connection.DispatchBnls(frame.id);
    }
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
