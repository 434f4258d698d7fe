#include "common/WeaponDataScriptable.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"

void WeaponDataScriptable::SetWeaponLevelData(int level) const {
    engine::PlayerPrefs::SetInt(GetWeaponPrefName(), level);
}

int WeaponDataScriptable::GetWeaponLevelData() const {
    return engine::PlayerPrefs::GetInt(GetWeaponPrefName(), -1);
}

void WeaponDataScriptable::LoadData() {
    AvaiableUpgrades = static_cast<int>(UpgradeValues.size());
    WeaponLevelNumber = GetWeaponLevelData();
    if (WeaponLevelNumber < 0) {
        WeaponLevelNumber = 0;
        SetWeaponLevelData(0);
    } else if (WeaponLevelNumber > AvaiableUpgrades) {
        // A save from a build that shipped more steps (or a damaged value): play the last step
        // shipped, and leave the stored level alone so that nothing paid for is lost.
        if (!levelClampLogged_)
            engine::Debug::LogWarning("[Items] \"", WeaponName, "\": stored upgrade level ",
                                      WeaponLevelNumber, " is beyond the ", AvaiableUpgrades,
                                      " steps shipped; using level ", AvaiableUpgrades);
        levelClampLogged_ = true;  // the shop reloads on every view: say it once
        WeaponLevelNumber = AvaiableUpgrades;
    }
}

void WeaponDataScriptable::SetNextUpgrade() {
    WeaponLevelNumber = std::min(WeaponLevelNumber + 1, static_cast<int>(UpgradeValues.size()));
    SetWeaponLevelData(WeaponLevelNumber);
}

WeaponInfoData WeaponDataScriptable::GetWeaponBaseValue() const {
    if (WeaponLevelNumber <= 0 || UpgradeValues.empty()) return BaseInfo;
    const size_t i = std::min(static_cast<size_t>(WeaponLevelNumber - 1), UpgradeValues.size() - 1);
    return UpgradeValues[i];
}

WeaponInfoData WeaponDataScriptable::GetWeaponUpgrade() const {
    // Only meaningful while upgradeable; clamp so a maxed item reads its last step, not past it.
    if (UpgradeValues.empty()) return BaseInfo;
    const int i = std::clamp(WeaponLevelNumber, 0, static_cast<int>(UpgradeValues.size()) - 1);
    return UpgradeValues[static_cast<size_t>(i)];
}
