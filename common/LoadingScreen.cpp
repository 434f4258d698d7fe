/*
 * Shows or hides one overlay object, at once or through a delayed Invoke, on behalf of the first
 * instance to wake, which survives scene loads.
 */
#include "common/LoadingScreen.h"

#include "engine/core/GameObject.h"

void LoadingScreen::Awake() {
    if (instance != nullptr) return;
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void LoadingScreen::SetActive(bool Value, float Delay) {
    LoadingScreen* self = instance.get();
    if (self == nullptr) return;
    // Nothing here cancels a call already waiting, so an earlier delayed hide can still follow a
    // later show.
    if (Delay <= 0.0f) {
        Value ? self->TurnOnLoadScreen() : self->TurnOffLoadScreen();
    } else if (Value) {
        self->Invoke("TurnOnLoadScreen", Delay, &LoadingScreen::TurnOnLoadScreen);
    } else {
        self->Invoke("TurnOffLoadScreen", Delay, &LoadingScreen::TurnOffLoadScreen);
    }
}

void LoadingScreen::TurnOnLoadScreen() {
    if (LoadScreenObject) LoadScreenObject->SetActive(true);
}

void LoadingScreen::TurnOffLoadScreen() {
    if (LoadScreenObject) LoadScreenObject->SetActive(false);
}

bool LoadingScreen::isShowing() const {
    return LoadScreenObject && LoadScreenObject->activeSelf();
}
