// `sniper screenshot`: pictures are a step of `sniper run` now, so one scenario format serves
// checks and pictures alike. The command stays to say so to anyone who learnt it.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/Commands.h"

namespace app {
namespace {

Registrar reg("screenshot", [](CLI::App& root, const GlobalOptions&, std::function<int()>& run) {
    CLI::App* cmd = root.add_subcommand(
        "screenshot", "gone: screenshots are a step of `sniper run` (docs/scenarios.md)");
    cmd->group("");  // kept only to point old scripts at the new way; not listed in help
    static std::vector<std::string> given;
    cmd->add_option("args", given, "ignored: what the old command took");
    cmd->callback([&run] {
        run = [] {
            std::fprintf(stderr,
                         "sniper: screenshot is a step of `sniper run` now: add {\"do\": "
                         "\"screenshot\", \"file\": \"OUT.png\"} to the scenario's steps and run "
                         "`sniper run SCENARIO.json` (docs/scenarios.md)\n");
            return 2;
        };
    });
});

}  // namespace
}  // namespace app
