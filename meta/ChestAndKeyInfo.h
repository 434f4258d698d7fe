#pragma once

#include "meta/ChestAndKeyType.h"

// One prize of a reward table.
struct ChestAndKeyInfo {
    ChestAndKeyType ItemType = ChestAndKeyType::Gold;
    int ItemAmount = 0;
};
