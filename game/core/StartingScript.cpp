/*
 * Starts the mediation plugin through the services facade, waits in a coroutine until it reports
 * that it is initialised, then loads the test scene; without a facade it logs an error and goes no
 * further.
 */
#include "game/core/StartingScript.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "services/CustomAdsScript.h"

using NorvaneMediation::CustomAdsScript;

void StartingScript::Start() {
    StartCoroutine(Run());
}

engine::Coroutine StartingScript::Run() {
    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    if (facade == nullptr) {
        engine::Debug::LogError("[Start] the services test scene needs the services facade");
        co_return;
    }
    facade->StartMediationPlugin();
    auto initialised = facade->IsPluginInitialized();
    co_await engine::WaitUntil([initialised] { return initialised(); });
    engine::SceneManager::LoadScene("AdsTestingScene");
}
