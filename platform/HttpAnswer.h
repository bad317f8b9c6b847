// One HTTP/1.1 answer read as its bytes arrive, within limits whatever the server sends: at most
// MaxHeadBytes of status line and headers (trailers of a chunked body count with them), and a
// body of at most the size given. Only a 200 answer is taken; its body may be framed by a
// length, by chunks or by the close of the connection.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

class HttpAnswer {
public:
    static constexpr qsizetype MaxHeadBytes = 16 * 1024;
    // The longest chunk-size line taken, extensions and all.
    static constexpr qsizetype MaxChunkLineBytes = 1024;

    enum class State { Reading, Done, Failed };

    explicit HttpAnswer(qsizetype maxBodyBytes);

    // Takes the next bytes of the connection; what comes after the answer's end is ignored.
    State Take(QByteArrayView bytes);
    // The server closed the connection: a body framed by the close ends there, anything else
    // unfinished fails.
    State Closed();
    State Current() const { return state_; }
    // The body, once Done.
    const QByteArray& Body() const { return body_; }

private:
    enum class Part { StatusLine, Headers, Body, ChunkSize, ChunkData, ChunkEnd, Trailers };

    qsizetype TakeLine(QByteArrayView bytes);
    qsizetype TakeBody(QByteArrayView bytes);
    void Line(QByteArrayView line);
    void StatusLine(QByteArrayView line);
    void Header(QByteArrayView line);
    void HeadEnded();
    void ChunkSize(QByteArrayView line);
    State Fail();
    State Finish();

    qsizetype maxBodyBytes_;
    State state_ = State::Reading;
    Part part_ = Part::StatusLine;
    // The line read so far, and the bytes of status line, headers and trailers taken.
    QByteArray line_;
    qsizetype headBytes_ = 0;
    // -1 when the answer gives no length.
    qint64 contentLength_ = -1;
    bool chunked_ = false;
    // Bytes of the body, or of the current chunk, still to come.
    qint64 left_ = 0;
    QByteArray body_;
};
