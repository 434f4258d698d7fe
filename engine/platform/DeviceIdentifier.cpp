/*
 * Gives a data folder a lasting identifier: a valid stored one is returned as it is, otherwise a
 * new one is drawn and saved. Saving may fail without failing the call, because the caller gets an
 * identifier either way.
 */
#include "engine/platform/DeviceIdentifier.h"

#include <unistd.h>

#include <fstream>
#include <random>

#include "engine/core/Debug.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr const char* kFileName = "device-id";

// Each of 8 random words gives its low 16 bits as 4 digits, lowest first, so 0x1234abcd adds
// "dcba"; 8 x 4 makes the 32 that Valid demands.
std::string NewId() {
    std::random_device device;
    static const char* digits = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 8; ++i) {
        uint32_t word = device();
        for (int j = 0; j < 4; ++j, word >>= 4)
            id += digits[word & 0xf];
    }
    return id;
}

bool Valid(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
}  // namespace

std::string LoadOrCreateDeviceId(const fs::path& folder) {
    if (folder.empty()) return NewId();
    const fs::path file = folder / kFileName;
    std::error_code ec;
    // An error from exists counts as no file, since the error_code overload does not throw.
    if (fs::exists(file, ec)) {
        std::ifstream in(file);
        std::string id;
        std::getline(in, id);
        if (Valid(id)) return id;
        Debug::LogWarning("[Platform] ", file.string(),
                          " holds no device identifier; making a new one");
    }
    const std::string id = NewId();
    // Written whole, then renamed: a crash never leaves half an identifier behind.
    const fs::path temp = folder / (std::string(kFileName) + ".tmp");
    {
        std::ofstream out(temp, std::ios::trunc);
        out << id << "\n";
        if (!out) {
            Debug::LogWarning("[Platform] cannot write ", temp.string(),
                              "; the device identifier lasts this run only");
            return id;
        }
    }
    // A failed rename only warns; this run still uses the identifier, but the next will not find
    // it.
    fs::rename(temp, file, ec);
    if (ec) Debug::LogWarning("[Platform] cannot write ", file.string(), ": ", ec.message());
    return id;
}

}  // namespace engine
