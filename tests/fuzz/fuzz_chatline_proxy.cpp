// Fuzzes the chat-line writer's removal of colour codes and the reading of a proxy's reply.
#include "connection/ProxyReply.h"
#include "core/ChatLine.h"
#include "platform/Ansi.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace {

bool HoldsCodeStart(const QString& text) {
    return text.contains(QChar(0x00C1)) || text.contains(QChar(0x00FF)) || text.contains(QChar(0));
}

void CheckRemoval(const QString& text) {
    const QString shown = RemoveColorCodes(text);
    // Removal only takes away, always every NUL, and leaves a text without codes as it is.
    if (shown.size() > text.size() || shown.contains(QChar(0)) ||
        (!HoldsCodeStart(text) && shown != text))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckRemoval(FromAnsi(bytes));
    CheckRemoval(
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2));

    const qint64 announced = size > 0 ? qint64(data[0] % 2 ? size : size + data[0]) : 0;
    const ProxyReply reply = ReadProxyReply(bytes, announced);
    const bool looksLikeOne = size > 0 && data[0] == 0 && qint64(size) == announced;
    if ((reply != ProxyReply::NotAReply) != looksLikeOne)
        __builtin_trap();
    if (size >= 2 && looksLikeOne && data[1] == 90 && reply != ProxyReply::Granted)
        __builtin_trap();
    return 0;
}
