#include "game/core/AutoDisablerOrDestroyer.h"

#include "engine/core/GameObject.h"

void AutoDisablerOrDestroyer::OnEnable() {
    // A pooled object can be switched on again before its previous check ran; that check must
    // not cut the new showing short.
    CancelInvoke("CheckNow");
    Invoke("CheckNow", DelayToCheck, &AutoDisablerOrDestroyer::CheckNow);
}

void AutoDisablerOrDestroyer::CheckNow() {
    if (IsToDestroy) {
        Destroy(gameObject());
    } else {
        gameObject()->SetActive(false);
    }
}
