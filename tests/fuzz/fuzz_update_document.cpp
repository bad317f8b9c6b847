// Fuzzes the version-document reader with hostile documents: it stays within its limits,
// prints nothing for what it must ignore, and reads CR LF line ends exactly as LF ones.
#include "core/UpdateCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray document(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<ChatLine> lines = ReadUpdateDocument(document);
    if (!lines.isEmpty() &&
        (document.size() > MaxUpdateDocumentBytes || !document.startsWith('\xA4')))
        __builtin_trap();
    // At most the four announcement lines for every line of the document.
    if (lines.size() > 4 * MaxUpdateDocumentLines)
        __builtin_trap();
    for (const ChatLine& line : lines)
        if (line.size() != 1)
            __builtin_trap();
    QByteArray unixEnds = document;
    unixEnds.replace("\r\n", "\n");
    if (ReadUpdateDocument(unixEnds) != lines && document.size() <= MaxUpdateDocumentBytes)
        __builtin_trap();
    return 0;
}
