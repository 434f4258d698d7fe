#pragma once

// What a chest of the room holds; the first three are the progress store's currencies.
enum class ChestAndKeyType { Gold = 0, Gold_Pro = 1, Med = 2, BestItem = 3 };
