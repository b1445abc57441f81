// Any bytes into the network message decoder: nothing it accepts may crash it, and a
// message it accepts encodes back to the very bytes it came from.
#include "net/protocol.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto message = net::decode({data, size});
    if (!message) return 0;
    const std::vector<std::uint8_t> again = net::encode(*message);
    if (!std::equal(again.begin(), again.end(), data, data + size)) std::abort();
    return 0;
}
