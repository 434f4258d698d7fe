/*
 * Checks the two-way mapping between layer names and layer numbers, and the bit masks built from
 * those names. The name table is static state shared by the process, so both tests reset it before
 * relying on the built-in names.
 */
#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::LayerMask;

TEST(LayerMask, NamesMapToLayersBothWays) {
    LayerMask::ResetLayerNames_();
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
    LayerMask::SetLayerName(11, "Enemy");
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 11);
    EXPECT_EQ(LayerMask::LayerToName(11), "Enemy");
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // Each name contributes one bit, joined with OR: layer 11 gives 2048 and layer 0 gives 1, so
    // 2049.
    EXPECT_EQ(LayerMask::GetMask("Enemy", "Default"), (1 << 11) | 1);
    LayerMask mask = LayerMask::GetMask("Enemy");
    EXPECT_EQ(static_cast<int>(mask), 1 << 11);
    LayerMask::ResetLayerNames_();
}

TEST(LayerMask, BadNamesAndLayersAreReported) {
    testing_support::LogCapture log;
    LayerMask::ResetLayerNames_();
    // The unknown name adds no bit and leaves a warning, so the mask is 16 from layer 4 alone.
    EXPECT_EQ(LayerMask::GetMask("Nowhere", "Water"), 1 << 4);
    EXPECT_TRUE(log.Contains("Nowhere", engine::LogLevel::Warning));
    LayerMask::SetLayerName(32, "Overflow");
    EXPECT_TRUE(log.Contains("outside 0..31", engine::LogLevel::Error));
    EXPECT_EQ(LayerMask::NameToLayer("Overflow"), -1);
}

}  // namespace
