#include "kit/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

std::string system_error() {
    return std::strerror(errno);
}

std::string not_plain(mode_t mode) {
    return S_ISDIR(mode) ? "it is a folder" : "it is not a plain file";
}

std::string size_text(std::size_t bytes) {
    constexpr std::size_t KIB = 1024, MIB = KIB * KIB;
    if (bytes % MIB == 0) return std::to_string(bytes / MIB) + " MiB";
    if (bytes % KIB == 0) return std::to_string(bytes / KIB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// A path that names something other than a plain file (a folder, a FIFO, a device) is
// refused before it is opened: opening some of them blocks or has effects of its own.
bool refuse_special(const std::string& path, std::string& why, bool missing_ok) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (missing_ok && errno == ENOENT) return false;
        why = system_error();
        return true;
    }
    if (S_ISREG(st.st_mode)) return false;
    why = not_plain(st.st_mode);
    return true;
}

// Makes PATH.new afresh for writing; -1 with the reason in why when it cannot.
int make_temp(const std::string& temp, std::string& why) {
    // unlink removes a link itself, never what it points to; whatever comes back in between
    // makes the exclusive open fail rather than be written through.
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) why = system_error();
    return fd;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

bool read_plain_file(const std::string& path, std::size_t max_bytes, std::string& out,
                     std::string& why) {
    if (refuse_special(path, why, false)) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = system_error();
        return false;
    }
    // The name may have been swapped since the look above: the opened file decides.
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok)
        why = system_error();
    else if (!S_ISREG(st.st_mode))
        why = not_plain(st.st_mode);
    ok = ok && S_ISREG(st.st_mode);
    const std::string too_big = "it is larger than " + size_text(max_bytes);
    if (ok && static_cast<std::size_t>(st.st_size) > max_bytes) {
        why = too_big;
        ok = false;
    }
    out.clear();
    if (ok) out.reserve(static_cast<std::size_t>(st.st_size));
    // A file that grows while it is read still stops at the limit.
    char buffer[1 << 16];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = system_error();
            ok = false;
        } else if (n == 0) {
            break;
        } else if (out.size() + static_cast<std::size_t>(n) > max_bytes) {
            why = too_big;
            ok = false;
        } else {
            out.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

bool check_writable(const std::string& path, std::string& why) {
    if (refuse_special(path, why, true)) return false;
    const std::string temp = path + ".new";
    const int fd = make_temp(temp, why);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(temp.c_str());
    return true;
}

bool replace_file(const std::string& path, std::string_view bytes, std::string& why) {
    if (refuse_special(path, why, true)) return false;
    const std::string temp = path + ".new";
    const int fd = make_temp(temp, why);
    if (fd < 0) return false;
    // On the disk before the rename, so a crash leaves the old file or the new one.
    bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) why = system_error();
    if (::close(fd) != 0 && ok) {
        why = system_error();
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        why = system_error();
        ok = false;
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

} // namespace kit
