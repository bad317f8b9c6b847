// Frames cut and chat events decoded per second, from one large buffer and from the same
// bytes arriving one byte per read.
#include "connection/ChatEventDecoder.h"
#include "connection/FrameCutter.h"
#include "connection/clsPacket.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray ChatEventFrame(int n) {
    QByteArray body;
    // Appends v low byte first, so dword(0x10) adds the bytes 10 00 00 00.
    const auto dword = [&body](quint32 v) {
        for (int i = 0; i < 4; ++i)
            body.append(char(v >> (8 * i)));
    };
    dword(5);
    dword(0x10);
    dword(quint32(n));
    dword(0);
    dword(0);
    dword(0);
    body.append("SomeUser#").append(QByteArray::number(n % 100)).append('\0');
    body.append("a line of chat that is about as long as most lines").append('\0');
    // The length counts the 4-byte header as well, so an 80-byte body gives 84, written as 0x54
    // then 0x00; only two bytes hold it.
    const int length = int(body.size()) + 4;
    return QByteArray(1, char(0xFF)) + char(0x0F) + char(length & 0xFF) + char(length >> 8) + body;
}

const QByteArray& Stream() {
    // Built once, on the first call, from 1000 frames; every benchmark reports 1000 items per pass
    // to match.
    static const QByteArray stream = [] {
        QByteArray bytes;
        for (int i = 0; i < 1000; ++i)
            bytes += ChatEventFrame(i);
        return bytes;
    }();
    return stream;
}

// Each frame is decoded after its 4-byte header is skipped, and one decoded field is summed so the
// decoding's result is used.
qint64 DecodeAll(const QList<ReceivedFrame>& frames, clsPacket& packet) {
    qint64 sum = 0;
    for (const ReceivedFrame& frame : frames) {
        packet.SetData(frame.bytes);
        packet.Skip(4);
        sum += DecodeChatEvent(packet).ping;
    }
    return sum;
}

void BM_CutAndDecode_OneBuffer(benchmark::State& state) {
    clsPacket packet;
    for (auto _ : state) {
        // A fresh buffer each pass, so no bytes left over from the previous pass reach this one.
        FrameBuffer buffer(Framing::Bncs);
        benchmark::DoNotOptimize(DecodeAll(buffer.Feed(Stream()), packet));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.SetBytesProcessed(state.iterations() * Stream().size());
}
BENCHMARK(BM_CutAndDecode_OneBuffer);

void BM_CutAndDecode_OneBytePerRead(benchmark::State& state) {
    clsPacket packet;
    for (auto _ : state) {
        FrameBuffer buffer(Framing::Bncs);
        qint64 sum = 0;
        // Every byte is a Feed of its own, so the buffer must keep each partial frame between
        // calls.
        for (const char c : Stream())
            sum += DecodeAll(buffer.Feed(QByteArrayView(&c, 1)), packet);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.SetBytesProcessed(state.iterations() * Stream().size());
}
BENCHMARK(BM_CutAndDecode_OneBytePerRead);

void BM_CutOnly_OneBuffer(benchmark::State& state) {
    // Cutting alone, with nothing decoded, so only items are reported.
    for (auto _ : state)
        benchmark::DoNotOptimize(CutFrames(Framing::Bncs, Stream()).frames.size());
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CutOnly_OneBuffer);

} // namespace

BENCHMARK_MAIN();
