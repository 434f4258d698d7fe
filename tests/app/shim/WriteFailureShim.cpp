// Preloaded (LD_PRELOAD) into `sniper` by the app tests: once SNIPER_SHIM_WAL_WRITES writes to a
// file named *-wal have gone through, every further one fails with ENOSPC. SNIPER_SHIM_SHM_FULL
// makes every write to and growth of a file named *-shm fail so, as a disk full before the start.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long> g_walWrites{0};

long Allowed() {
    // The variable is read once, on the first call, so later changes to it have no effect. Absent
    // gives -1, which Refuse takes as no limit; text without a number gives 0, which refuses from
    // the first call.
    static const long allowed = [] {
        const char* v = std::getenv("SNIPER_SHIM_WAL_WRITES");
        return v != nullptr ? std::atol(v) : -1;
    }();
    return allowed;
}

// The calls receive only a descriptor, so the name comes from its /proc link. The suffix must be
// exactly four characters long, because the comparison starts four before the end.
bool EndsWith(int fd, const char* suffix) {
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    // This also catches readlink's -1. readlink adds no terminator, hence the byte kept free above
    // and set below.
    if (n < 4) return false;
    target[n] = '\0';
    return std::strcmp(target + n - 4, suffix) == 0;
}

bool Refuse(int fd) {
    static const bool shmFull = std::getenv("SNIPER_SHIM_SHM_FULL") != nullptr;
    if (shmFull && EndsWith(fd, "-shm")) return true;
    if (Allowed() < 0) return false;
    if (!EndsWith(fd, "-wal")) return false;
    // fetch_add returns the count before this call: with 2 allowed, 0 and 1 pass and 2 is refused.
    // Truncations and allocations use up the allowance too.
    return g_walWrites.fetch_add(1) >= Allowed();
}

template <class F>
F Next(const char* name) {
    // RTLD_NEXT skips this library; a default lookup could find the wrapper itself and recurse
    // without end.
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

int ftruncate64(int fd, off64_t length) {
    static auto real = Next<int (*)(int, off64_t)>("ftruncate64");
    if (Refuse(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, length);
}

int ftruncate(int fd, off_t length) {
    static auto real = Next<int (*)(int, off_t)>("ftruncate");
    if (Refuse(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, length);
}

int posix_fallocate64(int fd, off64_t offset, off64_t length) {
    static auto real = Next<int (*)(int, off64_t, off64_t)>("posix_fallocate64");
    // posix_fallocate64 hands back the error number itself and does not set errno, unlike the
    // calls above.
    if (Refuse(fd)) return ENOSPC;
    return real(fd, offset, length);
}

}  // extern "C"
