/*
 * Reads an answer incrementally: Take hands each run of bytes to TakeLine or TakeBody, depending
 * on whether the current part is a line or body bytes. Complete lines go to Line, which dispatches
 * by part to the status, header, chunk-size and trailer handlers, and these move part_ on. Fail or
 * Finish sets state_ for good, after which Take consumes nothing more.
 */
#include "platform/HttpAnswer.h"

#include <utility>

namespace {

// A non-negative decimal or hexadecimal count that fits, or -1.
qint64 Count(QByteArrayView text, int base) {
    text = text.trimmed();
    // Fifteen digits always fit a qint64, even in hexadecimal (60 bits), so a longer text is
    // refused before parsing and cannot overflow.
    if (text.isEmpty() || text.size() > 15)
        return -1;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, base);
    // toLongLong accepts a leading sign, so "+5" would give 5 without this check.
    return ok && value >= 0 && text.front() != '+' && text.front() != '-' ? value : -1;
}

} // namespace

HttpAnswer::HttpAnswer(qsizetype maxBodyBytes) : maxBodyBytes_(maxBodyBytes) {}

HttpAnswer::State HttpAnswer::Take(QByteArrayView bytes) {
    // Each pass consumes one slice; once Done or Failed the loop stops, so bytes after the
    // answer's end are left untaken.
    while (state_ == State::Reading && !bytes.isEmpty()) {
        const bool inBody = part_ == Part::Body || part_ == Part::ChunkData;
        bytes = bytes.sliced(inBody ? TakeBody(bytes) : TakeLine(bytes));
    }
    return state_;
}

HttpAnswer::State HttpAnswer::Closed() {
    if (state_ == State::Reading)
        return part_ == Part::Body && contentLength_ < 0 ? Finish() : Fail();
    return state_;
}

// Up to the line's end; a line that would go past its limit fails the answer.
qsizetype HttpAnswer::TakeLine(QByteArrayView bytes) {
    const qsizetype end = bytes.indexOf('\n');
    const qsizetype taken = end < 0 ? bytes.size() : end + 1;
    const bool inHead =
        part_ == Part::StatusLine || part_ == Part::Headers || part_ == Part::Trailers;
    const bool overLimit =
        inHead ? headBytes_ + taken > MaxHeadBytes : line_.size() + taken > MaxChunkLineBytes;
    if (overLimit) {
        Fail();
        return taken;
    }
    if (inHead)
        headBytes_ += taken;
    line_.append(bytes.first(taken));
    if (end >= 0) {
        QByteArray line = std::exchange(line_, {});
        // Ends either with CRLF or with a bare LF.
        line.chop(line.endsWith("\r\n") ? 2 : 1);
        Line(line);
    }
    return taken;
}

qsizetype HttpAnswer::TakeBody(QByteArrayView bytes) {
    // left_ of -1 means a body read up to the close, so every byte is taken.
    const qsizetype taken = left_ < 0 ? bytes.size() : qsizetype(qMin<qint64>(left_, bytes.size()));
    if (body_.size() + taken > maxBodyBytes_) {
        Fail();
        return taken;
    }
    body_.append(bytes.first(taken));
    // A finished chunk still owes the empty line after its data, hence ChunkEnd.
    if (left_ >= 0 && (left_ -= taken) == 0) {
        if (part_ == Part::ChunkData)
            part_ = Part::ChunkEnd;
        else
            Finish();
    }
    return taken;
}

void HttpAnswer::Line(QByteArrayView line) {
    switch (part_) {
    case Part::StatusLine:
        return StatusLine(line);
    case Part::Headers:
        return line.isEmpty() ? HeadEnded() : Header(line);
    case Part::ChunkSize:
        return ChunkSize(line);
    case Part::ChunkEnd:
        if (!line.isEmpty())
            Fail();
        part_ = Part::ChunkSize;
        return;
    case Part::Trailers:
        if (line.isEmpty())
            Finish();
        return;
    case Part::Body:
    case Part::ChunkData:
        return;
    }
}

// "HTTP/1.1 200 OK": anything but a 200 answer ends the fetch at once.
void HttpAnswer::StatusLine(QByteArrayView line) {
    // In "HTTP/1.1 200 OK", index 8 is the space, 9 to 11 hold "200", and index 12 is either the
    // end or a space.
    if (!line.startsWith("HTTP/1.") || line.size() < 12 || line[8] != ' ' ||
        line.sliced(9, 3) != "200" || (line.size() > 12 && line[12] != ' '))
        Fail();
    else
        part_ = Part::Headers;
}

void HttpAnswer::Header(QByteArrayView line) {
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return; // a folded or broken line says nothing we read
    const QByteArray name = line.first(colon).trimmed().toByteArray().toLower();
    const QByteArrayView value = line.sliced(colon + 1).trimmed();
    if (name == "content-length") {
        const qint64 length = Count(value, 10);
        // A repeated length is accepted only when it equals the first one.
        if (length < 0 || (contentLength_ >= 0 && length != contentLength_))
            Fail();
        contentLength_ = length;
    } else if (name == "transfer-encoding") {
        // Only chunked is read; any other coding of the body is refused.
        if (value.compare("chunked", Qt::CaseInsensitive) != 0)
            Fail();
        chunked_ = true;
    }
}

void HttpAnswer::HeadEnded() {
    if (chunked_) {
        part_ = Part::ChunkSize;
    } else if (contentLength_ > maxBodyBytes_) {
        Fail();
    } else if (contentLength_ == 0) {
        Finish();
    } else {
        part_ = Part::Body;
        left_ = contentLength_; // -1: up to the close
    }
}

void HttpAnswer::ChunkSize(QByteArrayView line) {
    const qsizetype extension = line.indexOf(';');
    const qint64 size = Count(extension < 0 ? line : line.first(extension), 16);
    // With 900 body bytes taken and a limit of 1000, a chunk of size 80 (128) fails before any of
    // it arrives.
    if (size < 0 || body_.size() + size > maxBodyBytes_) {
        Fail();
    } else if (size == 0) {
        part_ = Part::Trailers;
    } else {
        part_ = Part::ChunkData;
        left_ = size;
    }
}

HttpAnswer::State HttpAnswer::Fail() {
    state_ = State::Failed;
    // Clearing the body means Body never hands out a partial answer.
    body_.clear();
    line_.clear();
    return state_;
}

HttpAnswer::State HttpAnswer::Finish() {
    state_ = State::Done;
    return state_;
}
