#include "connection/clsPacket.h"

#include "core/ChatLine.h"
#include "platform/Ansi.h"

#include <QtEndian>

void clsPacket::InsertWORD(quint16 Value) {
    char bytes[2];
    qToLittleEndian(Value, bytes);
    out_.append(bytes, 2);
}

void clsPacket::InsertDWORD(quint32 Value) {
    char bytes[4];
    qToLittleEndian(Value, bytes);
    out_.append(bytes, 4);
}

void clsPacket::InsertBSTR(const QString& Value) {
    out_.append(ToAnsi(Value));
}

void clsPacket::InsertCSTR(const QString& Value) {
    InsertCSTR(QByteArrayView(ToAnsi(Value)));
}

void clsPacket::InsertCSTR(QByteArrayView Value) {
    out_.append(Value);
    out_.append('\0');
}

void clsPacket::SendData() {
    if (!writer_ || !writer_->IsConnected(PacketRoute::Bncs))
        return;
    writer_->Write(PacketRoute::Bncs, out_);
    out_.clear();
}

bool clsPacket::SendPacket(quint8 ID, bool UseBNLS) {
    const qsizetype header = UseBNLS ? 3 : 4;
    if (out_.size() + header > 0xFFFF) {
        AppendChatLine(ColorError, "Packet " + QString::number(ID, 16).toUpper() +
                                       " was not sent: its " + QString::number(out_.size()) +
                                       " bytes do not fit in one packet.");
        out_.clear();
        return false;
    }
    QByteArray frame;
    const quint16 length = quint16(out_.size() + header);
    if (UseBNLS) {
        frame.append(char(length & 0xFF)).append(char(length >> 8)).append(char(ID));
    } else {
        frame.append(char(0xFF)).append(char(ID));
        frame.append(char(length & 0xFF)).append(char(length >> 8));
    }
    frame.append(out_);
    out_.clear();
    return WriteFrame(UseBNLS ? PacketRoute::Bnls : PacketRoute::Bncs, ID, frame);
}

bool clsPacket::WriteFrame(PacketRoute route, quint8 id, const QByteArray& frame) {
    if (!writer_ || !writer_->IsConnected(route))
        return false;
    if (writer_->Write(route, frame))
        return true;
    const QString what = route == PacketRoute::Bnls ? "Error occurred in sending BNLS packet "
                                                    : "Error occurred in sending packet ";
    AppendChatLine(ColorError, what + QString::number(id, 16).toUpper() + ".");
    return false;
}

void clsPacket::SetData(QByteArrayView Value) {
    in_ = Value.toByteArray();
    pos_ = 0;
    readPastEnd_ = false;
}

void clsPacket::Skip(qsizetype Bytes) {
    pos_ += qMax<qsizetype>(0, Bytes);
    if (pos_ > in_.size())
        readPastEnd_ = true;
}

quint64 clsPacket::ReadLittleEndian(int size) {
    quint64 value = 0;
    for (int i = 0; i < size; ++i) {
        const qsizetype at = pos_ + i;
        if (at < in_.size())
            value |= quint64(quint8(in_[at])) << (8 * i);
        else
            readPastEnd_ = true;
    }
    pos_ += size;
    return value;
}

quint8 clsPacket::GetBYTE() {
    return quint8(ReadLittleEndian(1));
}
qint16 clsPacket::GetWORD() {
    return qint16(quint16(ReadLittleEndian(2)));
}
qint32 clsPacket::GetDWORD() {
    return qint32(quint32(ReadLittleEndian(4)));
}

QByteArray clsPacket::GetBSTR(qsizetype count) {
    count = qMax<qsizetype>(0, count);
    const qsizetype available = qMin(count, Remaining());
    if (available < count)
        readPastEnd_ = true;
    QByteArray bytes = in_.mid(pos_, available);
    pos_ += available;
    return bytes;
}

QByteArray clsPacket::GetCSTRBytes() {
    if (pos_ >= in_.size()) {
        readPastEnd_ = true;
        ++pos_;
        return {};
    }
    const qsizetype nul = in_.indexOf('\0', pos_);
    const qsizetype end = nul < 0 ? in_.size() : nul;
    if (nul < 0)
        readPastEnd_ = true;
    QByteArray bytes = in_.mid(pos_, end - pos_);
    pos_ = end + 1;
    return bytes;
}

QString BlankLineBreaks(QString text) {
    for (QChar& c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text;
}

// Every text a server sends enters here.
QString clsPacket::GetCSTR() {
    return BlankLineBreaks(FromAnsi(GetCSTRBytes()));
}
