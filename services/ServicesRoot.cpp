/*
 * Builds one tree of game objects carrying the ads, consent, analytics and memory components, and
 * connects them through the fields of SDKManager and AdsManager. The root comes first because each
 * child is created under its transform. The authored calling order is copied in during the build,
 * so content has to be loaded beforehand.
 */
#include "services/ServicesRoot.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "services/AdMobAds.h"
#include "services/AdmobEventListener.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/FirebaseManager.h"
#include "services/GDPRConsentHandler.h"
#include "services/GameLinks.h"
#include "services/InternetChecker.h"
#include "services/LowMemoryScript.h"
#include "services/MaxAds.h"
#include "services/MemoryAdvisor.h"
#include "services/NetworkAdProvider.h"
#include "services/PluginsInitializerScript.h"
#include "services/SDKManager.h"

namespace NorvaneMediation {

SDKManager* CreateServicesRoot() {
    // When an instance exists nothing is rebuilt, so an order authored after the first build is
    // not applied by calling this again.
    if (SDKManager* existing = SDKManager::Instance.get()) return existing;
    using engine::GameObject;
    GameObject* root = GameObject::Create("SDKManager");
    auto* manager = root->AddComponent<SDKManager>();
    // Parenting each child to the root lets the single DontDestroyOnLoad call at the end cover the
    // whole tree.
    auto child = [root](const char* name) { return GameObject::Create(name, root->transform()); };
    // Without an authored order the manager keeps the one it was constructed with.
    if (const auto& order = AdsOrderScriptable::Authored())
        manager->adsOrderScriptable.AdsCallingOrder = *order;
    manager->pluginsInitializerScript =
        child("PluginsInitializer")->AddComponent<PluginsInitializerScript>();
    AdsManager* ads = child("AdsManager")->AddComponent<AdsManager>();
    manager->adsManager = ads;
    // The network component and its listener share this object and point at each other, so both
    // links must be set.
    GameObject* admobObject = child("AdMobAds");
    AdMobAds* admob = admobObject->AddComponent<AdMobAds>();
    AdmobEventListener* listener = admobObject->AddComponent<AdmobEventListener>();
    admob->admobEventListener = listener;
    listener->adMob = admob;
    ads->AdmobManager = admob;
    ads->maxAds = child("MaxAds")->AddComponent<MaxAds>();
    manager->gDPRConsentHandler = child("GDPRConsentHandler")->AddComponent<GDPRConsentHandler>();
    manager->firebaseManager = child("FirebaseManager")->AddComponent<FirebaseManager>();
    manager->analyticsManager = child("AnalyticsManager")->AddComponent<AnalyticsManager>();
    GameObject* memory = child("MemoryAdvisor");
    manager->memoryAdvisor = memory->AddComponent<MemoryAdvisor>();
    manager->lowMemoryScript = memory->AddComponent<LowMemoryScript>();
    // This component and GameLinks are not stored in any manager field.
    child("InternetChecker")->AddComponent<InternetChecker>();
    child("GameLinks")->AddComponent<GameLinks>();
    // The game's ad calls reach these networks.
    if (!AdProvider::IsInstalled()) AdProvider::Install(std::make_shared<NetworkAdProvider>());
    // The game reaches these from every scene through their instances.
    engine::Object::DontDestroyOnLoad(root);
    return manager;
}

}  // namespace NorvaneMediation
