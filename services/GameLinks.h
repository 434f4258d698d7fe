#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace NorvaneMediation {

// The three outside addresses the main menu's header opens.
class GameLinks : public engine::MonoBehaviour {
public:
    static inline engine::Ref<GameLinks> Instance;

    std::string RateUs = "https://norvane.example.com/sniper";
    std::string MoreGames = "https://norvane.example.com/games";
    std::string PrivacyPolicy = "https://norvane.example.com/privacy";

protected:
    void Awake() override {
        if (!Instance) Instance = this;
    }
};

}  // namespace NorvaneMediation
