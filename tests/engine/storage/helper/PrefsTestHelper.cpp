// Second process of the storage tests.
//   prefs_test_helper write DIR   sets values in a loop; after each set has returned it writes
//                                 "<kind> <i>" to stdout, until killed; "b <n>" once the
//                                 store's thread has folded the log n times
//   prefs_test_helper hold DIR    opens the store, writes "ready", keeps it open until stdin ends
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/storage/PrefsStore.h"

namespace {

bool Report(const std::string& line) {
    std::string l = line + "\n";
    return ::write(STDOUT_FILENO, l.data(), l.size()) == static_cast<ssize_t>(l.size());
}

int Write(engine::PrefsStore& store) {
    uint64_t folds = 0;
    for (int i = 0;; ++i) {
        const std::string n = std::to_string(i);
        bool ok = false;
        switch (i % 3) {
            case 0:
                ok = store.SetInt("int " + n, i);
                break;
            case 1:
                ok = store.SetFloat("float " + n, static_cast<float>(i) * 0.5f);
                break;
            case 2:
                ok = store.SetString("'); DROP TABLE prefs; -- " + n, "value " + n);
                break;
        }
        if (!ok || !Report("k " + n)) return 2;
        // One key rewritten over and over, as the game does with its counters.
        if (!store.SetInt("$%_Counter_CashPack01", i) || !Report("c " + n)) return 2;
        // Folds of the log by the store's own thread, so a kill can land during one.
        if (const uint64_t b = store.backgroundCheckpoints(); b != folds) {
            folds = b;
            if (!Report("b " + std::to_string(b))) return 2;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s write|hold DIR\n", argv[0]);
        return 64;
    }
    auto opened = engine::PrefsStore::Open(argv[2]);
    if (!opened.ok()) {
        Report("error " + opened.error.message());
        return 3;
    }
    if (std::strcmp(argv[1], "write") == 0) return Write(*opened.store);
    Report("ready");
    char buf[64];
    while (::read(STDIN_FILENO, buf, sizeof buf) > 0) {
    }
    return 0;
}
