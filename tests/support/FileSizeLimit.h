#pragma once
// A write that fails halfway, on demand: a limit on the size of the regular
// files this process writes, for as long as an object lives. Header-only.

#include <csignal>

#include <sys/resource.h>

namespace velmora_test {

/// Makes writes beyond `bytes` into any regular file fail (EFBIG), for as long
/// as it lives: a disk-full kind of failure in the middle of a write that even
/// root cannot avoid. SIGXFSZ is ignored meanwhile so the write only fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        active = ::getrlimit(RLIMIT_FSIZE, &previous) == 0;
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        active = active && ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        if (active) ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    /// Whether the limit is in force (both the reading and the setting of it worked).
    bool isActive() const { return active; }

private:
    rlimit previous{};
    void (*previousHandler)(int) = SIG_DFL;
    bool active = false;
};

} // namespace velmora_test
