#pragma once

#include <string>
#include <vector>

#include "common/GameEnums.h"
#include "common/WeaponInfoData.h"
#include "engine/math/Vector3.h"

// The authored record of one pistol or sniper rifle. It keeps its own upgrade level in the
// key-value store under "#weaponData_" + its name. Records live as long as the application.
class WeaponDataScriptable {
public:
    std::string WeaponName;
    std::string WeaponImage;  // sprite name
    WeaponType WeaponTypeIs = WeaponType::Pistol;
    WeaponInfoData BaseInfo;
    int LevelUnlockAfter = -1;
    int WeaponLevelNumber = -1;                 // -1 until loaded
    int AvaiableUpgrades = -1;                  // -1 until loaded
    std::vector<WeaponInfoData> UpgradeValues;  // entry k-1 holds level k
    int WeaponClipSize = 0;
    int numberOfAmmoInClip = 0;  // live round count during a mission
    int WeaponDamage = 0;        // body damage per hit; upgrades leave it alone
    engine::Vector3 CameraPositionShakeValue;
    engine::Vector3 CameraRotationShakeValue;

    static inline const std::string KeyPrefix = "#weaponData_";

    std::string GetWeaponPrefName() const { return KeyPrefix + WeaponName; }
    void SetWeaponLevelData(int level) const;
    int GetWeaponLevelData() const;  // -1 when never stored
    void LoadData();
    void SetNextUpgrade();
    bool IsUpgradeable() const { return WeaponLevelNumber < AvaiableUpgrades; }
    WeaponInfoData GetWeaponBaseValue() const;
    WeaponInfoData GetWeaponUpgrade() const;

    void ActivateGun() { numberOfAmmoInClip = WeaponClipSize; }
    void ReloadAmmo() { numberOfAmmoInClip = WeaponClipSize; }
    int GetWeaponDamage() const { return WeaponDamage; }
    int GetHeadShotDamage() const { return GetWeaponBaseValue().HeadShotDamage; }

private:
    bool levelClampLogged_ = false;
};
