// Fuzzes the HTTP answer reader with hostile answers cut into pieces of a fuzzed size: it never
// takes a body past its limit, reads the same however the bytes are cut, and has come to an end
// once the connection closes.
#include "platform/HttpAnswer.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr qsizetype MaxBody = 4096;

HttpAnswer Read(QByteArrayView bytes, qsizetype piece) {
    HttpAnswer answer(MaxBody);
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        answer.Take(bytes.sliced(at, qMin(piece, bytes.size() - at)));
    answer.Closed();
    return answer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const qsizetype piece = 1 + data[0] % 64;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const HttpAnswer whole = Read(bytes, qMax<qsizetype>(1, bytes.size()));
    const HttpAnswer cut = Read(bytes, piece);
    if (whole.Current() != cut.Current() || whole.Body() != cut.Body())
        __builtin_trap();
    if (whole.Body().size() > MaxBody || whole.Current() == HttpAnswer::State::Reading)
        __builtin_trap();
    return 0;
}
