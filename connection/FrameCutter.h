// Cutting whole frames out of a received byte stream, for both protocols. The cutter is a pure
// function over the bytes; FrameBuffer keeps one socket's unused bytes between data events.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QtGlobal>

enum class Framing { Bncs, Bnls };

struct FrameSpan {
    qsizetype offset = 0;
    qsizetype length = 0; // the whole frame, header included
    quint8 id = 0;
    bool operator==(const FrameSpan&) const = default;
};

struct CutResult {
    QList<FrameSpan> frames; // whole frames in stream order (chat-server frames without the
                             // 0xFF mark are left out)
    qsizetype consumed = 0;  // bytes the frames (and dropped frames) took from the front
    bool malformed = false;  // the next header's length can never be cut: below the header
                             // size or negative as a signed 16-bit number
};

constexpr qsizetype HeaderSize(Framing framing) {
    return framing == Framing::Bncs ? 4 : 3;
}

// Cuts at most maxFrames frames (frames left out do not count); the rest stays for later.
CutResult CutFrames(Framing framing, QByteArrayView stream, qsizetype maxFrames = -1);

// A whole frame copied out of the stream, header included, with the message id its header
// holds; the body starts HeaderSize bytes in.
struct ReceivedFrame {
    quint8 id = 0;
    QByteArray bytes;
    bool operator==(const ReceivedFrame&) const = default;
};

class FrameBuffer {
public:
    explicit FrameBuffer(Framing framing) : framing_(framing) {}
    // Appends the bytes and returns every frame now whole, copied out; the rest waits.
    QList<ReceivedFrame> Feed(QByteArrayView bytes);
    void Append(QByteArrayView bytes);
    // Takes up to maxFrames whole frames from the front, copied out, in stream order.
    QList<ReceivedFrame> Take(qsizetype maxFrames);
    // True once the stream held a header that can never be cut; the caller drops the
    // connection. Nothing more is cut until Clear.
    bool Malformed() const { return malformed_; }
    void Clear();
    qsizetype Pending() const { return buffer_.size(); }

private:
    Framing framing_;
    QByteArray buffer_;
    bool malformed_ = false;
};
