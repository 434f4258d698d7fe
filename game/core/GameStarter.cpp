#include "game/core/GameStarter.h"

#include "common/GameDataHandler.h"
#include "common/GameEnums.h"
#include "common/MissionDataManager.h"
#include "common/YieldWaitSecondsScript.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "services/CustomAdsScript.h"
#include "services/NotificationManagerScript.h"

using NorvaneMediation::CustomAdsScript;

void GameStarter::Start() {
    StartCoroutine(StartRoutine());
}

void GameStarter::StartNotification() {
    using NorvaneMediation::Notification::NotificationManagerScript;
    auto manager = std::make_shared<NotificationManagerScript>();
    notifications_ = manager;
    engine::Ref<GameStarter> self = this;
    // The request runs on its own; a refusal schedules nothing and holds nothing up.
    std::weak_ptr<NotificationManagerScript> weak = manager;  // the manager keeps this callback
    StartCoroutine(manager->RequestNotificationPermission([self, weak] {
        std::shared_ptr<NotificationManagerScript> manager = weak.lock();
        if (!manager || !manager->PermissionGranted()) return;
        manager->InitializeGameNotifications();
        const NotificationInfo reminder =
            self ? self->SelectRandomNotification() : NotificationInfo{};
        manager->CancelAllDeliveredAndUnDeliveredNotifications();
        // One reminder, 24 hours after the latest launch.
        manager->SendNotification(reminder.title, reminder.info, 1440, 10001, true);
    }));
}

NotificationInfo GameStarter::SelectRandomNotification() const {
    if (AllNotifications.empty()) return {};
    return AllNotifications[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(AllNotifications.size())))];
}

engine::Coroutine GameStarter::StartRoutine() {
    StartNotification();
    engine::Application::targetFrameRate = 300;

    if (CustomAdsScript* facade = CustomAdsScript::Instance.get()) {
        facade->StartMediationPlugin();
        // The facade's own predicate, reached through a handle: a wait's captures stay trivial.
        engine::Ref<CustomAdsScript> services = facade;
        co_await engine::WaitUntil(
            [services] { return services != nullptr && services->IsPluginInitialized()(); });
    }
    if (CustomAdsScript* facade = CustomAdsScript::Instance.get()) facade->GameStartEvent();

    // The store loads its values when it starts, at the latest the frame after it registers.
    // Whether it counts as loaded is not awaited: a locked test level of -1 leaves it
    // "unloaded" for good, and start-up must still go on.
    co_await engine::WaitUntil([] { return GameDataHandler::instance != nullptr; });
    co_await engine::nextFrame;
    GameDataHandler* store = GameDataHandler::instance.get();
    if (store->TestLevelLockedMode) store->CurrentLevelNumber = store->TestLevelNumber;
    const int level = store->CurrentLevelNumber;

    // A feature root without a facade keeps its authored state: the flags live on the facade.
    if (CustomAdsScript* facade = CustomAdsScript::Instance.get()) {
        if (ChestAndKeyManagerObject)
            ChestAndKeyManagerObject->SetActive(facade->CHEST_AND_KEY_SHOW);
        if (UserEngagementAchievements)
            UserEngagementAchievements->SetActive(facade->SHOW_ACHIEVEMENT);
        if (UserEngagementDailyRewards)
            UserEngagementDailyRewards->SetActive(facade->SHOW_DAILY_REWARD);
    }

    co_await YieldWaitSecondsScript::waitForSeconds0_5;

    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    if (facade != nullptr && facade->DIRECT_IN_GAME && level < 5 && MissionDataManager::instance) {
        engine::Debug::Log("[Start] straight into level ", level);
        MissionDataManager::instance->ActivateLevel();
    } else {
        engine::SceneManager::LoadScene(ToInt(SceneNames::MainMenu));
    }
}
