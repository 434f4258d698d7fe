#include "meta/MenuManager.h"

#include "common/LoadingScreen.h"
#include "engine/core/Time.h"

void MenuManager::Awake() {
    if (instance == nullptr) instance = this;
}

void MenuManager::Start() {
    engine::Time::timeScale = 1.0f;
    LoadingScreen::SetActive(false, 0.0f);
}
