// Feeds arbitrary bytes to the PE reader that finds an executable's version resource: once as
// they are, and once laid over a valid image, so that the deep structures get mutated too.
#include "platform/bncsutil/ExeInfo.h"
#include "tests/platform/bncsutil/PeBuilder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)bncs::PeProductVersion({data, size});
    if (size < 3) {
        return 0;
    }
    // The first two bytes say where the rest overwrites a valid image, which is then cut
    // to a length of at most the image plus the input.
    static const testpe::Image valid = testpe::Build();
    testpe::Image image = valid;
    const std::size_t at = (data[0] | data[1] << 8) % image.size();
    const std::size_t count = std::min(size - 2, image.size() - at);
    std::copy(data + 2, data + 2 + count, image.begin() + at);
    image.resize(std::min(image.size(), at + size));
    (void)bncs::PeProductVersion(image);
    return 0;
}
