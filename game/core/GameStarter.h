#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/coro/Coroutine.h"

namespace engine {
class GameObject;
}
namespace NorvaneMediation::Notification {
class NotificationManagerScript;
}

struct NotificationInfo {
    std::string title;
    std::string info;  // body text
};

// The entry of the game, in the splash scene: starts the services, waits for them and for the
// progress store, switches the optional features by remote flags, then opens the main menu or
// drops the player straight into an early mission.
class GameStarter : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> ChestAndKeyManagerObject;
    engine::Ref<engine::GameObject> UserEngagementAchievements;
    engine::Ref<engine::GameObject> UserEngagementDailyRewards;
    std::vector<NotificationInfo> AllNotifications;

    void StartNotification();
    NotificationInfo SelectRandomNotification() const;

protected:
    void Start() override;

private:
    engine::Coroutine StartRoutine();

    std::shared_ptr<NorvaneMediation::Notification::NotificationManagerScript> notifications_;
};
