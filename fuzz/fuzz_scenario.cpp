// A scenario as `sniper run` reads it before anything of it runs: a file with any bytes, parsed
// and checked, and the refusal written into a report as the runner writes it.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "frontend/ScenarioCheck.h"
#include "frontend/ScenarioRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string message;
    try {
        const nlohmann::json doc = nlohmann::json::parse(text, nullptr, true, true);
        frontend::CheckScenario(doc);
    } catch (const nlohmann::json::exception& e) {
        message = std::string("not valid JSON: ") + e.what();
    } catch (const frontend::BadScenario& bad) {
        message = bad.Message("fuzz.json");
    }
    const nlohmann::json report = {{"error", frontend::ScenarioRunner::Printable(message)}};
    (void)report.dump();
    return 0;
}
