// The packet buffer of both protocols: an outgoing body built field by field and framed on
// send, and the current received frame read field by field from a read position.
#pragma once

#include "connection/PacketWriter.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// A CR or LF in a text from a server would start a line of its own in the chat window, where
// a user could forge one that looks like the bot's; each reads as a blank instead.
QString BlankLineBreaks(QString text);

class clsPacket {
public:
    // Without a writer every send is dropped, as to a closed socket.
    explicit clsPacket(IPacketWriter* writer = nullptr) : writer_(writer) {}

    void ClearOut() { out_.clear(); }
    void ClearIn() { SetData({}); }

    void InsertBYTE(quint8 Value) { out_.append(char(Value)); }
    void InsertWORD(quint16 Value);
    void InsertDWORD(quint32 Value);
    void InsertBSTR(QByteArrayView Value) { out_.append(Value); }
    void InsertBSTR(const QString& Value);
    void InsertCSTR(const QString& Value);
    void InsertCSTR(QByteArrayView Value);

    // Writes the body unframed to the chat-server socket when it is connected.
    void SendData();
    // Frames the body for the chosen protocol, writes it when that socket is connected, and
    // empties the body in every case. A body longer than the frame's 16-bit length can count
    // is refused with a line. True when the frame was written.
    bool SendPacket(quint8 ID, bool UseBNLS = false);

    // Closes that socket, for a handler that ends the connection.
    void CloseSocket(PacketRoute route) {
        if (writer_)
            writer_->Close(route);
    }

    void SetData(QByteArrayView Value);
    const QByteArray& GetDATA() const { return in_; }
    void Skip(qsizetype Bytes);
    quint8 GetBYTE();
    qint16 GetWORD();
    qint32 GetDWORD();
    QByteArray GetBSTR(qsizetype count);
    QByteArray GetCSTRBytes();
    // The text decoded, each CR and LF in it read as a blank.
    QString GetCSTR();

    // True once a read wanted bytes beyond the end of the frame (they read as 0 or nothing).
    bool ReadPastEnd() const { return readPastEnd_; }
    // Bytes of the frame not read yet.
    qsizetype Remaining() const { return qMax<qsizetype>(0, in_.size() - pos_); }
    const QByteArray& Body() const { return out_; }

private:
    quint64 ReadLittleEndian(int size);
    bool WriteFrame(PacketRoute route, quint8 id, const QByteArray& frame);

    IPacketWriter* writer_;
    QByteArray out_;
    QByteArray in_;
    qsizetype pos_ = 0; // 0-based here; the next byte to read
    bool readPastEnd_ = false;
};
