#pragma once

#include <string>

namespace engine {
class PrefsStore;
}

// What the store's own checks cannot see, since they know no key of the game: a key the game
// reads with one type holding another reads as its default, and a missing first-run mark makes
// the game start over; either would overwrite the player's progress with starting values at
// the first save. Both are damage, reported before anything runs.
class StoredProgressCheck {
public:
    // Empty when the store is sound; otherwise what is wrong, naming the key.
    static std::string Damage(const engine::PrefsStore& store);
};
