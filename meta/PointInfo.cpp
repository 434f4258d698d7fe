/*
 * Switches one look on or off in the style asked for and writes the level number on it. While on,
 * the style decides which parts show; the number is written in both cases, so a hidden look
 * carries it too.
 */
#include "meta/PointInfo.h"

#include <cstdio>
#include <string>

#include "common/UiUtil.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

std::string PointInfo::FormatLevelNumber(int LevelNumber) {
    char buffer[16];
    // The width is a minimum, so 1234 stays "1234"; 16 characters hold any 32-bit int.
    std::snprintf(buffer, sizeof buffer, "%03d", LevelNumber);
    return buffer;
}

void PointInfo::SetActive(bool value, PointStyle PointHasX, int LevelNumber) {
    using UiUtil::Show;
    Show(BaseObject, value);
    const bool boss = PointHasX == PointStyle::Boss;
    const bool special = PointHasX == PointStyle::Special;
    const bool normal = PointHasX == PointStyle::Normal;
    if (value) {
        Show(NormalObject, normal);
        Show(SpecialObject, special);
        Show(BossObject, boss);
        Show(BossTagObject, boss);
        Show(BossSparks, boss);
        Show(BossIconLogo, boss);
        Show(BossIconBase, boss);
        Show(SpecialTagObject, special);
        // These parts go with both the normal and the special style.
        for (const auto& o : NormalActiveObject)
            Show(o, !boss);
        for (const auto& o : BossActiveObject)
            Show(o, boss);
    } else {
        Show(NormalObject, false);
        Show(SpecialObject, false);
        Show(BossObject, false);
        Show(BossTagObject, false);
        Show(BossSparks, false);
        Show(BossIconLogo, false);
        Show(BossIconBase, false);
    }
    const std::string shown = FormatLevelNumber(LevelNumber);
    for (const auto& t : LevelNumberText)
        UiUtil::SetText(t, shown);
}
