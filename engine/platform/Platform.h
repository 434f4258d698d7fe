#pragma once

#include "engine/platform/AppLifecycle.h"
#include "engine/platform/AppPreferences.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Network.h"
#include "engine/platform/SystemUi.h"

namespace engine {

// The services the app installed; a null entry keeps the built-in desktop default.
struct PlatformServices {
    DeviceInfo* device = nullptr;
    Network* network = nullptr;
    SystemUi* ui = nullptr;
    Haptics* haptics = nullptr;
    AppPreferences* preferences = nullptr;
    AppLifecycle* lifecycle = nullptr;
};

// Where game code and the services layer reach the platform. With nothing installed every
// service is a desktop platform on the built-in simulation profile, so code under test always
// finds one. Installed services are not owned.
class Platform {
public:
    static DeviceInfo& device();
    static Network& network();
    static SystemUi& ui();
    static Haptics& haptics();
    static AppPreferences& preferences();
    static AppLifecycle& lifecycle();

    static void Install(const PlatformServices& services);
    static void Uninstall() { Install({}); }
};

}  // namespace engine
