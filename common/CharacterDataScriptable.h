#pragma once

#include <string>
#include <vector>

#include "common/WeaponInfoData.h"

// The authored record of one playable character. It keeps its own upgrade level in the
// key-value store under "#CharacterData_" + its name.
class CharacterDataScriptable {
public:
    std::string CharacterName;
    std::string CharacterImage;      // sprite name
    std::string CharacterImageGrey;  // sprite name, the locked look
    CharacterInfoData BaseInfo;
    int LevelUnlockAfter = -1;
    int CharacterLevelNumber = -1;  // -1 until loaded
    int AvaiableUpgrades = -1;
    std::vector<CharacterInfoData> UpgradeValues;

    static inline const std::string KeyPrefix = "#CharacterData_";

    std::string GetCharacterPrefName() const { return KeyPrefix + CharacterName; }
    void SetCharacterLevelData(int level) const;
    int GetCharacterLevelData() const;
    void LoadData();
    void SetNextUpgrade();
    bool IsUpgradeable() const { return CharacterLevelNumber < AvaiableUpgrades; }
    CharacterInfoData GetCharacterBaseValue() const;
    CharacterInfoData GetCharacterUpgrade() const;

private:
    bool levelClampLogged_ = false;
};
