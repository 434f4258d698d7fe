/*
 * Tests the header's counters: how a float is shortened to a string with a suffix, and how a
 * counter climbs over time on the texts bound to it. The fixture puts the manager and its texts
 * into a world that is stepped frame by frame. A test starts a count-up with a start value and an
 * amount to add, then reads the texts while the frames pass. Two gold texts share one list and the
 * med kits have a list of their own.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "meta/HeaderManager.h"
#include "tests/support/TestWorld.h"

using testing_support::TestWorld;

namespace {

// Values under 1000 keep their fraction and get no suffix. The suffix is chosen before rounding:
// 999999 is still below a million, so it is divided by 1000 and rounds to 1000.0K, not 1.0M.
TEST(HeaderCounters, ConvertWithPrefix) {
    struct Case {
        float value;
        const char* shown;
    };
    const Case cases[] = {
        {0.0f, "0"},       {500.0f, "500"},   {999.0f, "999"},        {104.1667f, "104.1667"},
        {1000.0f, "1.0K"}, {1234.0f, "1.2K"}, {999999.0f, "1000.0K"}, {1234567.0f, "1.2M"},
        {2.5e9f, "2.5G"},  {3.0e12f, "3.0T"}, {4.0e15f, "4.0P"},      {5.0e18f, "5.0E"},
        {6.0e21f, "6.0Z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeaderManager::ConvertWithPrefix(c.value), c.shown) << c.value;
}

struct Header : ::testing::Test {
    TestWorld world;
    HeaderManager* header = nullptr;
    engine::Text* gold[2] = {};
    engine::Text* medKits = nullptr;
    void SetUp() override {
        header = world.Add<HeaderManager>("Header");
        for (auto*& t : gold) {
            t = world.Create("Gold")->AddComponent<engine::Text>();
            header->headerUiItems.HeaderCashText.emplace_back(t);
        }
        medKits = world.Create("MedKits")->AddComponent<engine::Text>();
        header->headerUiItems.HealthKitCashText.emplace_back(medKits);
        world.Step();
    }
    // The distinct values a text showed, frame by frame, for `seconds`.
    std::vector<std::string> Watch(engine::Text* t, double seconds) {
        // The text is read before each step, so the first entry is what the count-up call itself
        // set. A value that stays for several frames is stored once.
        std::vector<std::string> seen;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (seen.empty() || seen.back() != t->text) seen.push_back(t->text);
            world.Step();
        }
        return seen;
    }
};

TEST_F(Header, CountUpStepsAFifteenthEveryFiftiethOfASecondOnEveryText) {
    // 30 / 15 gives steps of 2, so 15 steps end on 130 after 0.3 seconds. A frame of 1/60 second
    // is shorter than a step of 1/50, so Watch sees every value.
    header->SetCashTextValues_UpdatedForWinScreen(100, 30);
    std::vector<std::string> expected;
    for (int v = 100; v < 130; v += 2)
        expected.push_back(std::to_string(v));
    expected.push_back("130");
    EXPECT_EQ(Watch(gold[0], 2.0), expected);
    EXPECT_EQ(gold[1]->text, "130");
}

TEST_F(Header, SmallCountUpsStepByOneAndMedKitsArePlainNumbers) {
    header->SetHealthKitValues_UpdatedForWinScreen(3, 5);
    // 5 / 15 is 0 in whole numbers, so the step has to be raised to 1 or the counter would never
    // move.
    EXPECT_EQ(Watch(medKits, 1.0), (std::vector<std::string>{"3", "4", "5", "6", "7", "8"}));
    header->SetCashTextValues_UpdatedForWinScreen(1200, 100);
    world.StepSeconds(1.0);
    EXPECT_EQ(gold[0]->text, "1.3K");
}

TEST_F(Header, ACountUpNearTheTopOfAnIntEndsThereAndNeverShowsAWrappedValue) {
    // With 100 added the step is 6: sixteen steps add 96 and the next would pass the top of an
    // int. In the second pair the sum itself lies past it. Med kits are used because they show
    // every digit, where a gold text would shorten the number.
    constexpr int kMax = std::numeric_limits<int>::max();
    // The store stops a purse at the top of an int; the count-up to it must stop there too:
    // the last step past the end, or the end itself, must not wrap round to a negative value.
    for (const auto& [from, added] : {std::pair{kMax - 100, 100}, std::pair{kMax - 5, 100}}) {
        SCOPED_TRACE(std::to_string(from) + " + " + std::to_string(added));
        header->SetHealthKitValues_UpdatedForWinScreen(from, added);
        for (const std::string& shown : Watch(medKits, 2.0))
            EXPECT_NE(shown.front(), '-') << shown;
        EXPECT_EQ(medKits->text, std::to_string(kMax));
    }
}

TEST_F(Header, ANewCountUpOfACounterTakesOverTheOldOne) {
    header->SetCashTextValues_UpdatedForWinScreen(0, 300);
    // At 0.2 seconds about ten of the fifteen steps are done, so the first count-up is still
    // running when the second begins.
    world.StepSeconds(0.2);
    header->SetCashTextValues_UpdatedForWinScreen(500, 15);
    world.StepSeconds(2.0);
    EXPECT_EQ(gold[0]->text, "515") << "the first would have ended on 300";
}

}  // namespace
