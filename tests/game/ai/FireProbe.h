#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "game/ai/AiScriptBase.h"
#include "game/ai/AiWeaponData.h"

namespace ai_test {

// What a player sees of an agent's fire: every round lights its gun's muzzle flash. A probe on
// each flash notes the game time of every round; rounds closer than a second belong to one
// burst (rounds come 0.1 s apart, bursts seconds apart).
class FireProbe {
public:
    // Null: watch only the guns given to Watch.
    explicit FireProbe(AiScriptBase* agent) {
        if (agent == nullptr) return;
        for (AiWeaponData* gun :
             {agent->myVarientWeapon.get(), agent->myVarientWeapon_Left_For2HandedEnemyOnly.get()})
            Watch(gun);
    }
    void Watch(AiWeaponData* gun) {
        if (gun == nullptr || !gun->MuzzleFlash) return;
        for (const Flash* f : flashes_)
            if (f->gameObject() == gun->MuzzleFlash.get()) return;
        Flash* f = gun->MuzzleFlash->AddComponent<Flash>();
        f->rounds = &rounds_;
        flashes_.push_back(f);
    }
    // Rounds of one gun only, for the hands of a two-handed soldier.
    static int RoundsOf(AiWeaponData* gun) {
        Flash* f = gun && gun->MuzzleFlash ? gun->MuzzleFlash->GetComponent<Flash>() : nullptr;
        return f != nullptr ? f->own : 0;
    }
    int rounds() const { return static_cast<int>(rounds_.size()); }
    // Game time of the first round of every burst.
    std::vector<double> bursts() const {
        std::vector<double> out;
        for (size_t i = 0; i < rounds_.size(); ++i)
            if (i == 0 || rounds_[i] - rounds_[i - 1] > 1.0) out.push_back(rounds_[i]);
        return out;
    }
    // Rounds in each burst.
    std::vector<int> roundsPerBurst() const {
        std::vector<int> out;
        for (size_t i = 0; i < rounds_.size(); ++i) {
            if (i == 0 || rounds_[i] - rounds_[i - 1] > 1.0) out.push_back(0);
            ++out.back();
        }
        return out;
    }
    const std::vector<double>& roundTimes() const { return rounds_; }

private:
    struct Flash : engine::MonoBehaviour {
        std::vector<double>* rounds = nullptr;
        int own = 0;
        void OnEnable() override {
            ++own;
            if (rounds != nullptr) rounds->push_back(engine::Time::timeAsDouble);
        }
    };
    std::vector<double> rounds_;
    std::vector<Flash*> flashes_;
};

}  // namespace ai_test
