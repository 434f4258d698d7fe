#pragma once

// Figures of a weapon at one upgrade level. Damage, Range and Accuracy are 0-100 shop ratings;
// HeadShotDamage is the damage of a head hit at that level.
struct WeaponInfoData {
    int Damage = 0;
    int Range = 0;
    int Accuracy = 0;
    int PriceForThis = 0;  // price of reaching this level (buy price for the base figures)
    int HeadShotDamage = 0;
};

// Figures of a character at one upgrade level (0-100 shop ratings).
struct CharacterInfoData {
    int Health = 0;
    int Hiding = 0;
    int Reload = 0;
    int PriceForThis = 0;
};
