// Preloaded (LD_PRELOAD) into `sniper` by the app tests: once SNIPER_SHIM_WAL_WRITES writes to a
// file named *-wal have gone through, every further one fails with ENOSPC.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// One count shared by the three wrappers below, atomic because threads may write at once.
std::atomic<long> g_walWrites{0};

// Read once, on first use. Unset gives -1, which switches the shim off; text that is not a number
// gives 0, which refuses from the first write.
long Allowed() {
    static const long allowed = [] {
        const char* v = std::getenv("SNIPER_SHIM_WAL_WRITES");
        return v != nullptr ? std::atol(v) : -1;
    }();
    return allowed;
}

bool Refuse(int fd) {
    if (Allowed() < 0) return false;
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // A write carries just a descriptor, so its file name comes from /proc. readlink adds no
    // terminator, hence the spare byte; n < 4 covers both its -1 on failure and names too short
    // for the suffix.
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n < 4) return false;
    target[n] = '\0';
    if (std::strcmp(target + n - 4, "-wal") != 0) return false;
    // fetch_add returns the old count: with 2 allowed, 0 and 1 pass and 2 is refused.
    return g_walWrites.fetch_add(1) >= Allowed();
}

template <class F>
F Next(const char* name) {
    // RTLD_NEXT skips this library; a plain call would come back to the wrapper.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t offset) {
    static auto real = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    if (Refuse(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, buf, n, offset);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset) {
    static auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (Refuse(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, buf, n, offset);
}

ssize_t write(int fd, const void* buf, size_t n) {
    static auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (Refuse(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, buf, n);
}

}  // extern "C"
