/*
 * Polls reachability every frame and, while SDKManager's StartCheckingInternetConnection is on,
 * puts up one offline dialog at a time. Start turns that switch off, so nothing shows until it is
 * set again. Update does the throttling and Check opens the dialog, with DialogueIsOpened held
 * until the dialog's callback clears it.
 */
#include "services/InternetChecker.h"

#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "services/SDKManager.h"

namespace NorvaneMediation {

void InternetChecker::Start() {
    if (SDKManager* root = SDKManager::Instance.get())
        root->StartCheckingInternetConnection = false;
    LastCheckedTime = engine::Time::time;
    DialogueIsOpened = false;
}

void InternetChecker::Update() {
    SDKManager* root = SDKManager::Instance.get();
    if (root == nullptr || !root->StartCheckingInternetConnection || !root->InternetDialogue)
        return;
    if (engine::Platform::network().internetReachability() !=
        engine::NetworkReachability::NotReachable)
        return;
    // With the default 10, a check at 30 s blocks the next until 40 s.
    if (LastCheckedTime != 0.0f && engine::Time::time - LastCheckedTime < TimeCheckAterTime) return;
    Check();
    LastCheckedTime = engine::Time::time;
}

void InternetChecker::Check() {
    if (engine::Platform::network().internetReachability() !=
            engine::NetworkReachability::NotReachable ||
        DialogueIsOpened)
        return;
    SDKManager* root = SDKManager::Instance.get();
    if (root == nullptr) return;
    DialogueIsOpened = true;
    engine::Ref<InternetChecker> self = this;
    // The callback looks both objects up again, since either may be gone by then.
    root->ShowDialog([self] {
        if (SDKManager* r = SDKManager::Instance.get()) r->OpenInternetSettings();
        if (InternetChecker* checker = self.get()) checker->DialogueIsOpened = false;
    });
}

}  // namespace NorvaneMediation
