// Plays files through a fuzz program's entry point without libFuzzer, so the regular build (gcc,
// the sanitizer preset included) replays every input that ever crashed one. Arguments are files
// or folders of files; exit 0 when every input was played.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
int Play(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 1;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    int played = 0;
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg = argv[i];
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(arg, ec)) {
                if (!e.is_regular_file() || e.path().filename() == "README.md") continue;
                failed += Play(e.path());
                ++played;
            }
        } else {
            failed += Play(arg);
            ++played;
        }
    }
    std::printf("%d inputs played\n", played);
    return failed == 0 ? 0 : 1;
}
