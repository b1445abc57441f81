// Files read from and written to paths a user names: only plain files of a bounded size are
// read, and a file is replaced whole through a fresh temporary file beside it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

// Reads a whole plain file of at most max_bytes. A folder, a FIFO, a device or a larger file
// is refused without blocking or reading it through. A link to a plain file is followed.
// On failure returns false with the reason in why ("it is a folder", a system message ...),
// without the path, so that the caller names the file in its own words.
bool read_plain_file(const std::string& path, std::size_t max_bytes, std::string& out,
                     std::string& why);

// Checks at start that replace_file could write path later: path is no folder or other
// special file and a temporary file can be made beside it (it is made and removed again).
bool check_writable(const std::string& path, std::string& why);

// Writes bytes to path whole: to PATH.new, created afresh (a stale one is removed first, and
// a link planted there is never written through), synced, then renamed over path, so a crash
// leaves the old file or the new one. Refuses a path that is a folder or special file.
bool replace_file(const std::string& path, std::string_view bytes, std::string& why);

} // namespace kit
