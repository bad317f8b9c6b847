// Fuzzes the frame cutter of both protocols and the packet buffer's reads with hostile streams.
#include "connection/FrameCutter.h"
#include "connection/clsPacket.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const Framing framing = (data[0] & 1) ? Framing::Bnls : Framing::Bncs;
    const qsizetype chunk = 1 + (data[0] >> 1);
    const QByteArrayView stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const CutResult whole = CutFrames(framing, stream);
    FrameBuffer buffer(framing);
    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < stream.size(); at += chunk)
        pieces += buffer.Feed(stream.sliced(at, qMin(chunk, stream.size() - at)));
    // Feeding in pieces must cut exactly what cutting the whole stream does.
    if (pieces.size() != whole.frames.size())
        __builtin_trap();
    for (const QByteArray& frame : pieces)
        ReadEverything(frame, data[0]);
    return 0;
}
