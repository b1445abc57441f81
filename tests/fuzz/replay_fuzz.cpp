// Any bytes into the replay reader: nothing may crash it, and a replay it accepts encodes
// back to the very bytes it came from.
#include "app/replay.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Replay replay;
    std::string error;
    if (!decode_replay({data, size}, replay, error)) {
        if (error.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    const std::vector<std::uint8_t> again = encode_replay(replay);
    if (!std::equal(again.begin(), again.end(), data, data + size)) std::abort();
    return 0;
}
