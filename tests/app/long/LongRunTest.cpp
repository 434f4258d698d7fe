// A long headless run of the built `sniper` program; minutes under the sanitizers, so it runs
// with `make test-slow`.
#include <gtest/gtest.h>

#include "tests/app/ProgramRunner.h"

namespace {

using namespace app_testing;

// A cap meant for three missions once ended long runs after about 29.
TEST(SniperProgramLongRun, ALongRunPlaysWhatItWasAskedFor) {
    TempFolder data;
    const Result r = RunSniper({"--data-dir", data.path().string(), "auto", "--missions", "35"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Count(r.out, "mission won") + Count(r.out, "mission lost"), 35);
    // Each won mission moves the level on; a lost one is played again.
    EXPECT_EQ(Dump(data.path()).at("\"_Level\""), std::to_string(1 + Count(r.out, "mission won")));
}

}  // namespace
