// A BNLS server of our own for tests and for trying the bot by hand: it answers the version
// checks 0x09 and 0x1A with configured values and records what it was asked.
#pragma once

#include "tests/fakes/FakeServer.h"

namespace fakes {

class FakeBnlsServer : public FakeServer {
    Q_OBJECT
public:
    explicit FakeBnlsServer(QObject* parent = nullptr) : FakeServer(Framing::Bnls, parent) {}

    quint32 success = 1;
    quint32 version = 0x011C02E3;
    quint32 checksum = 0x6A3F1B2C;
    QByteArray exeInfo = "War3.exe 05/20/17 13:25:29 558568";

    // The body of the answer to a version check.
    QByteArray VersionCheckBody() const {
        return BodyWriter().Dword(success).Dword(version).Dword(checksum).Text(exeInfo).body;
    }

protected:
    void Handle(const FakeFrame& frame) override {
        if (frame.id == 0x09 || frame.id == 0x1A)
            SendFrame(frame.id, VersionCheckBody());
    }
};

} // namespace fakes
