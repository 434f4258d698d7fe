#include "services/ServicesRoot.h"

#include "engine/core/GameObject.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/FirebaseManager.h"
#include "services/GDPRConsentHandler.h"
#include "services/MemoryAdvisor.h"
#include "services/PluginsInitializerScript.h"
#include "services/SDKManager.h"

namespace NorvaneMediation {

SDKManager* CreateServicesRoot() {
    if (SDKManager* existing = SDKManager::Instance.get()) return existing;
    using engine::GameObject;
    GameObject* root = GameObject::Create("SDKManager");
    auto* manager = root->AddComponent<SDKManager>();
    auto child = [root](const char* name) { return GameObject::Create(name, root->transform()); };
    manager->pluginsInitializerScript =
        child("PluginsInitializer")->AddComponent<PluginsInitializerScript>();
    manager->adsManager = child("AdsManager")->AddComponent<AdsManager>();
    manager->gDPRConsentHandler = child("GDPRConsentHandler")->AddComponent<GDPRConsentHandler>();
    manager->firebaseManager = child("FirebaseManager")->AddComponent<FirebaseManager>();
    manager->analyticsManager = child("AnalyticsManager")->AddComponent<AnalyticsManager>();
    manager->memoryAdvisor = child("MemoryAdvisor")->AddComponent<MemoryAdvisor>();
    // The game reaches these from every scene through their instances.
    engine::Object::DontDestroyOnLoad(root);
    return manager;
}

}  // namespace NorvaneMediation
