// A progress store file with any bytes (and, from the corpus, real stores with odd rows): the
// store opens it or reports it as damaged, the game's own check reads every row, and a damaged
// file is never changed.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/PrefsStore.h"
#include "game/core/StoredProgressCheck.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path folder = "/tmp/sniper-fuzz-store-" + std::to_string(::getpid());
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    const fs::path file = folder / engine::PrefsStore::kFileName;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    auto opened = engine::PrefsStore::Open(folder);
    if (opened.ok()) {
        (void)StoredProgressCheck::Damage(*opened.store);
        for (const engine::PrefsEntry& e : opened.store->Entries())
            (void)e.ValueText();
    } else if (opened.error.kind == engine::PrefsError::Kind::Damaged) {
        (void)opened.error.message();
        std::ifstream in(file, std::ios::binary);
        const std::string after((std::istreambuf_iterator<char>(in)), {});
        if (after != bytes) std::abort();  // a damaged store must be left as it was found
    }
    return 0;
}
