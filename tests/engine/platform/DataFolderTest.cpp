/*
 * The choice of the data folder is run through a table of options and environment values, then
 * folder creation is tried on the real file system. Resolving gives a path; EnsureDataFolder is
 * what makes it exist.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/platform/DataFolder.h"
#include "tests/engine/platform/PlatformTestSupport.h"

using platform_test::ScopedEnv;

namespace {

// An empty option or variable counts as not given. A relative XDG_DATA_HOME is passed over for
// HOME, while a relative option is kept as written.
TEST(DataFolders, TheOptionThenTheVariableThenTheXdgDataHome) {
    struct Case {
        const char* option;
        std::optional<std::string> sniperDir, xdg, home;
        const char* expected;
    };
    const Case cases[] = {
        {"/run/a", "/env/b", "/xdg", "/home/p", "/run/a"},
        {"", "/env/b", "/xdg", "/home/p", "/env/b"},
        {"", "", "/xdg", "/home/p", "/xdg/sniper"},
        {"", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/sniper"},
        {"", std::nullopt, "relative/xdg", "/home/p", "/home/p/.local/share/sniper"},
        {"rel/dir", std::nullopt, std::nullopt, "/home/p", "rel/dir"},
    };
    for (const Case& c : cases) {
        // All three must stay in scope during the call, which reads the environment.
        ScopedEnv a("SNIPER_DATA_DIR", c.sniperDir), b("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(engine::ResolveDataFolder(c.option).string(), c.expected) << c.expected;
    }
}

TEST(DataFolders, AreCreatedWhenMissingAndAFileInTheWayIsAnError) {
    platform_test::TempFolder dir;
    std::string error;
    EXPECT_TRUE(engine::EnsureDataFolder(dir / "a/b/c", error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    std::ofstream(dir / "file") << "x";
    EXPECT_FALSE(engine::EnsureDataFolder(dir / "file", error));
    // The message has to name the path at fault.
    EXPECT_NE(error.find("file"), std::string::npos);
}

}  // namespace
