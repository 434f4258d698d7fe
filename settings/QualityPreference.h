#pragma once

#include <cstdint>

// The player's picture quality, kept in the store so that it holds from one launch to the next.
// Game code only keeps the choice; the window's renderer reads it when it starts and again
// whenever `changes()` moves, so a change in the settings screen shows on the next frame.
class QualityPreference {
public:
    enum class Level { Low = 0, High = 1 };

    static constexpr const char* kKey = "_$PictureQuality";

    // The stored choice; High when none was made. A value this build cannot read (out of range,
    // another type) gives the nearest level it can, with a warning; the stored value itself is
    // left as it is until the player chooses again.
    static Level Load();
    static void Store(Level level);

    // Counts the Store calls of this process, so a reader can tell it must read again.
    static uint32_t changes() { return changes_; }

    static const char* Name(Level level) { return level == Level::Low ? "low" : "high"; }

private:
    static inline uint32_t changes_ = 0;
};
