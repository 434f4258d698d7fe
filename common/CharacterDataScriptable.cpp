#include "common/CharacterDataScriptable.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"

void CharacterDataScriptable::SetCharacterLevelData(int level) const {
    engine::PlayerPrefs::SetInt(GetCharacterPrefName(), level);
}

int CharacterDataScriptable::GetCharacterLevelData() const {
    return engine::PlayerPrefs::GetInt(GetCharacterPrefName(), -1);
}

void CharacterDataScriptable::LoadData() {
    AvaiableUpgrades = static_cast<int>(UpgradeValues.size());
    CharacterLevelNumber = GetCharacterLevelData();
    if (CharacterLevelNumber < 0) {
        CharacterLevelNumber = 0;
        SetCharacterLevelData(0);
    } else if (CharacterLevelNumber > AvaiableUpgrades) {
        // A save from a build that shipped more steps (or a damaged value): play the last step
        // shipped, and leave the stored level alone so that nothing paid for is lost.
        if (!levelClampLogged_)
            engine::Debug::LogWarning("[Items] \"", CharacterName, "\": stored upgrade level ",
                                      CharacterLevelNumber, " is beyond the ", AvaiableUpgrades,
                                      " steps shipped; using level ", AvaiableUpgrades);
        levelClampLogged_ = true;  // the shop reloads on every view: say it once
        CharacterLevelNumber = AvaiableUpgrades;
    }
}

void CharacterDataScriptable::SetNextUpgrade() {
    CharacterLevelNumber =
        std::min(CharacterLevelNumber + 1, static_cast<int>(UpgradeValues.size()));
    SetCharacterLevelData(CharacterLevelNumber);
}

CharacterInfoData CharacterDataScriptable::GetCharacterBaseValue() const {
    if (CharacterLevelNumber <= 0 || UpgradeValues.empty()) return BaseInfo;
    const size_t i =
        std::min(static_cast<size_t>(CharacterLevelNumber - 1), UpgradeValues.size() - 1);
    return UpgradeValues[i];
}

CharacterInfoData CharacterDataScriptable::GetCharacterUpgrade() const {
    if (UpgradeValues.empty()) return BaseInfo;
    const int i = std::clamp(CharacterLevelNumber, 0, static_cast<int>(UpgradeValues.size()) - 1);
    return UpgradeValues[static_cast<size_t>(i)];
}
