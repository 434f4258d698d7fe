// A simulation profile (the device, the networks, every SDK's answers and the remote values)
// as the game reads it from --profile: a file with any bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/platform/SimulationProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string file =
        "/tmp/sniper-fuzz-profile-" + std::to_string(::getpid()) + ".json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::content::ContentErrors errors;
    auto profile = engine::LoadSimulationProfile(file, errors);
    (void)errors.ToString();
    return 0;
}
