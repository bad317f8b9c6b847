// Plays a hashing library of a chosen version, version text, decoder state and executable-
// information size for as long as it lives, and records the buffer sizes it was handed.
#pragma once

#include "connection/modBNCSutil.h"

#include <QList>
#include <cstring>

class FakeHashLibrary {
public:
    FakeHashLibrary() : saved_(HashLibrary()) {
        current_ = this;
        HashLibrary() = {&Version, &VersionString, &KdInit, &ExeInfo};
    }
    ~FakeHashLibrary() {
        HashLibrary() = saved_;
        current_ = nullptr;
    }

    std::uint32_t version = 10003;
    QByteArray versionText = "1.0.3";
    int kdInit = 1;
    std::uint32_t exeInfoNeeds = 20; // the size getExeInfo reports; 0 fails
    std::uint32_t exeVersion = 0x011C02E3;
    QList<std::size_t> exeInfoSizes;

private:
    static std::uint32_t Version() { return current_->version; }
    static int VersionString(char* out) {
        std::memcpy(out, current_->versionText.constData(), current_->versionText.size() + 1);
        return int(current_->versionText.size());
    }
    static int KdInit() { return current_->kdInit; }
    static std::uint32_t ExeInfo(const char*, char* out, std::size_t size, std::uint32_t* version,
                                 int) {
        current_->exeInfoSizes.append(size);
        const QByteArray text = "Game.exe 01/02/03 04:05:06 1234";
        std::memcpy(out, text.constData(), std::min<std::size_t>(size - 1, text.size()));
        *version = current_->exeVersion;
        return current_->exeInfoNeeds;
    }

    static inline FakeHashLibrary* current_ = nullptr;
    HashLibraryCalls saved_;
};
