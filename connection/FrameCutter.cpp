/*
 * Reads each header's little-endian length and id, and steps frame by frame until the bytes run
 * short, the frame cap is met or a length cannot be cut. FrameBuffer appends each event's bytes,
 * copies the cut frames out and drops the consumed prefix, keeping a partial frame for later.
 */
#include "connection/FrameCutter.h"

namespace {

struct Header {
    qint16 length;
    quint8 id;
    bool marked; // chat-server frames begin with 0xFF
};

Header ReadHeader(Framing framing, const char* at) {
    const auto byte = [at](int i) { return quint8(at[i]); };
    // Chat-server header: FF, id, then length; FF 0A 08 00 is an 8-byte frame of id 0x0A.
    if (framing == Framing::Bncs)
        return {qint16(byte(2) | (byte(3) << 8)), byte(1), byte(0) == 0xFF};
    return {qint16(byte(0) | (byte(1) << 8)), byte(2), true};
}

} // namespace

CutResult CutFrames(Framing framing, QByteArrayView stream, qsizetype maxFrames) {
    CutResult result;
    const qsizetype headerSize = HeaderSize(framing);
    qsizetype at = 0;
    while (stream.size() - at >= headerSize &&
           (maxFrames < 0 || result.frames.size() < maxFrames)) {
        const Header header = ReadHeader(framing, stream.data() + at);
        // A length of 0x8000 or more reads negative and lands here too.
        if (header.length < headerSize) {
            result.malformed = true;
            break;
        }
        if (stream.size() - at < header.length)
            break;
        // Unmarked frames are skipped yet consumed.
        if (header.marked)
            result.frames.append({at, header.length, header.id});
        at += header.length;
    }
    result.consumed = at;
    return result;
}

QList<ReceivedFrame> FrameBuffer::Feed(QByteArrayView bytes) {
    Append(bytes);
    return Take(-1);
}

void FrameBuffer::Append(QByteArrayView bytes) {
    if (!malformed_)
        buffer_.append(bytes);
}

QList<ReceivedFrame> FrameBuffer::Take(qsizetype maxFrames) {
    if (malformed_)
        return {};
    const CutResult cut = CutFrames(framing_, buffer_, maxFrames);
    QList<ReceivedFrame> frames;
    frames.reserve(cut.frames.size());
    for (const FrameSpan& span : cut.frames)
        frames.append({span.id, buffer_.mid(span.offset, span.length)});
    buffer_.remove(0, cut.consumed);
    malformed_ = cut.malformed;
    return frames;
}

void FrameBuffer::Clear() {
    buffer_.clear();
    malformed_ = false;
}
