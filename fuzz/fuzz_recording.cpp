// A recording as `sniper replay` and a scenario's "replay" read it: a file with any bytes.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "frontend/InputRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    auto recording = frontend::Recording::Parse(in, "fuzz.rec", error);
    if (recording) (void)recording->start.dump();
    return 0;
}
