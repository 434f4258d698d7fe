/*
 * Checks the device clock's text form and its running time. Parse turns text into whole seconds or
 * an empty result, and Format turns seconds back into text. StartAt ties a given second to the
 * current unscaled time, from which Now counts on; both are static state, so the last case resets
 * them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/platform/DeviceClock.h"

using engine::DeviceClock;

namespace {

TEST(DeviceClock, TheStoredTextReadsBackToTheSameSecond) {
    for (const char* text : {"2027-01-01 09:00:00", "2028-02-29 23:59:59", "1999-12-31 00:00:00"}) {
        SCOPED_TRACE(text);
        const auto s = DeviceClock::Parse(text);
        ASSERT_TRUE(s);
        EXPECT_EQ(DeviceClock::Format(*s), text);
        // A day later crosses a month or year end in two cases, such as 2028-02-29 to 2028-03-01.
        EXPECT_EQ(DeviceClock::Parse(DeviceClock::Format(*s + 86400)), *s + 86400);
    }
    EXPECT_EQ(
        *DeviceClock::Parse("2027-01-02 00:00:00") - *DeviceClock::Parse("2026-12-31 00:00:00"),
        2 * 86400);
    EXPECT_EQ(DeviceClock::Parse("2027-01-01T09:00:00"), DeviceClock::Parse("2027-01-01 09:00:00"));
}

TEST(DeviceClock, DamagedOrLocaleShapedTextIsUnreadable) {
    for (const char* text :
         {"", "NULL", "01/02/2027 09:00:00", "2027-02-30 10:00:00", "2027-13-01 10:00:00",
          "2027-01-01 24:00:00", "2027-01-01 9:00:00", "2027-01-01 09:00:00 PM"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DeviceClock::Parse(text));
    }
}

TEST(DeviceClock, ItRunsOnUnscaledTimeFromItsStart) {
    engine::Time::unscaledTimeAsDouble = 10.0;
    DeviceClock::StartAt(1000);
    EXPECT_EQ(DeviceClock::Now(), 1000);
    engine::Time::unscaledTimeAsDouble = 70.5;
    // 70.5 - 10 = 60.5 seconds have passed, and the fraction is dropped: 1000 + 60.
    EXPECT_EQ(DeviceClock::Now(), 1060);
    DeviceClock::Reset();
    engine::Time::unscaledTimeAsDouble = 0.0;
}

}  // namespace
