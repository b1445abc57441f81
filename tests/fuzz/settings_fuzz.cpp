// Any text into the settings reader: nothing may crash it, and what it reads, written out by
// the game, reads back the same without a problem.
#include "app/settings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SettingsRead read = settings_from_text({reinterpret_cast<const char*>(data), size});
    const SettingsRead again = settings_from_text(settings_to_text(read.settings));
    if (!again.problem.empty() || !(again.settings == read.settings)) std::abort();
    return 0;
}
