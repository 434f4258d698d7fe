// `sniper ui lint`: plays to the main menu and into a mission at a phone's three common screen
// shapes and reports what does not lay out: controls that overlap, leave the screen, draw
// nothing or lie under a shown ad banner, and texts that do not fit. Exits 1 on any finding, so
// `make test` keeps the shipped screens clean.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Commands.h"
#include "app/GameSession.h"
#include "common/GameDataHandler.h"
#include "common/GameEnums.h"
#include "engine/automation/UiAutomation.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshBuilder.h"
#include "frontend/window/Offscreen.h"
#include "frontend/window/UiLint.h"
#include "services/AdsManager.h"

namespace {

struct Shape {
    int width, height;
    const char* name;
};
constexpr Shape kShapes[] = {{1280, 720, "16:9"}, {1024, 768, "4:3"}, {2400, 1080, "20:9"}};

constexpr const char* kPlay = "MainMenuCanvas/MainMenu/MissionScreen/BtnPlay";
// The footer's tabs, each a screen of its own with a way back to the mission screen.
struct Tab {
    const char* button;
    const char* screen;
};
constexpr Tab kTabs[] = {{"BtnToShop", "ShopScreen"},
                         {"BtnToWeapon", "WeaponScreen"},
                         {"BtnToAgents", "AgentsScreen"},
                         {"BtnToBounty", "BountyScreen"}};
constexpr const char* kFooter = "MainMenuCanvas/MainMenu/Footer/FooterBase/";
// Far enough on that every tab is open.
constexpr int kLevel = 10;
constexpr const char* kHud = "MissionCanvas/MissionUi/ControllerCanves";
#define HARD_TARGET "MissionCanvas/MissionUi/HardTargetPopupObject"
constexpr const char* kHardTarget = HARD_TARGET;
constexpr const char* kHardTargetCloses[] = {HARD_TARGET "/HardTargetPopup_ClaimBtn_Free",
                                             HARD_TARGET "/HardTargetPopup_NoThanks"};
#undef HARD_TARGET

bool StepUntilClickable(engine::World& world, const char* path, int maxFrames) {
    for (int i = 0; i < maxFrames && !engine::Application::quitRequested(); ++i) {
        world.Step();
        if (engine::UiAutomation::Get()->CanClick(path)) return true;
    }
    return false;
}

bool BannerLoaded() {
    using NorvaneMediation::AdCallBack;
    const NorvaneMediation::AdsManager* ads = NorvaneMediation::AdsManager::Instance.get();
    return ads != nullptr && (ads->AdmobBannerCallBack == AdCallBack::Loaded ||
                              ads->MaxBannerCallBack == AdCallBack::Loaded);
}

int Lint(const app::GlobalOptions& globalOptions, bool verbose, const std::string& shotsDir) {
    // A progress store of its own: the lint never touches the player's.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("sniper-ui-lint-" + std::to_string(getpid()));
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    app::GlobalOptions options = globalOptions;
    options.dataDir = data.string();
    engine::Debug::SetMinimumLevel(engine::LogLevel::Error);
    frontend::UiLint lint;
    // Pictures of what was checked, for a person to look at the same screens.
    std::unique_ptr<frontend::OffscreenRenderer> shots;
    if (!shotsDir.empty()) {
        std::string error;
        std::filesystem::create_directories(shotsDir, ec);
        shots = frontend::OffscreenRenderer::Open(error);
        if (!shots) std::fprintf(stderr, "sniper ui lint: no pictures: %s\n", error.c_str());
    }
    size_t total = 0;
    int status = 0;
    for (const Shape& shape : kShapes) {
        engine::Screen::SetResolution(shape.width, shape.height);
        engine::Screen::safeArea =
            engine::Rect(0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height));
        std::string error;
        std::unique_ptr<app::GameSession> session = app::GameSession::Open(options, error);
        if (!session) {
            std::fprintf(stderr, "sniper ui lint: %s\n", error.c_str());
            status = 2;
            break;
        }
        engine::NavMeshBuilder::SetDiskCacheFolder(session->dataFolder() / "navmesh");
        engine::World& world = session->world();
        session->Start();
        // Findings repeat from screen to screen (the header, the HUD); each is said once.
        std::set<std::string> seen;
        auto report = [&](const char* where) {
            if (shots) {
                std::string error;
                const std::string file = shotsDir + "/" + std::to_string(shape.width) + "x" +
                                         std::to_string(shape.height) + "-" + where + ".png";
                if (!shots->RenderToPng(shape.width, shape.height, file, error))
                    std::fprintf(stderr, "sniper ui lint: %s\n", error.c_str());
            }
            // The lint takes the screen's size for the window's; the picture left it the
            // view's.
            engine::Screen::SetResolution(shape.width, shape.height);
            for (const auto& f : lint.Check()) {
                const std::string line = f.ToString();
                if (!seen.insert(line).second) continue;
                ++total;
                std::printf("%dx%d (%s) %s: %s\n", shape.width, shape.height, shape.name, where,
                            line.c_str());
            }
        };
        if (!StepUntilClickable(world, kPlay, 3000)) {
            std::fprintf(stderr, "sniper ui lint: the main menu did not come up at %dx%d\n",
                         shape.width, shape.height);
            status = 2;
            break;
        }
        // The ad networks load their banners a few seconds after the start; the menu opened
        // again below shows its banner as a player's menu does, so it is checked beside it.
        for (int i = 0; i < 3000 && !BannerLoaded(); ++i)
            world.Step();
        // The first start writes the starting progress; the menu is opened again further on.
        if (GameDataHandler::instance) {
            GameDataHandler::instance->SetCurrentLevel(kLevel);
            engine::SceneManager::LoadScene(ToInt(SceneNames::MainMenu));
            if (!StepUntilClickable(world, kPlay, 3000)) {
                std::fprintf(stderr, "sniper ui lint: the main menu did not open again\n");
                status = 2;
                break;
            }
        }
        // The menu fills its header, footer and map over the frames after it takes clicks.
        for (int i = 0; i < 60; ++i)
            world.Step();
        report("main-menu");
        for (const Tab& tab : kTabs) {
            const std::string path = std::string(kFooter) + tab.button;
            if (const auto r = engine::UiAutomation::Get()->Click(path); !r) {
                std::fprintf(stderr, "sniper ui lint: cannot open the %s tab: %s\n", tab.button,
                             r.error.c_str());
                continue;
            }
            for (int i = 0; i < 60; ++i)
                world.Step();
            report(tab.screen);
            engine::UiAutomation::Get()->Click(std::string("MainMenuCanvas/MainMenu/") +
                                               tab.screen + "/BtnBack");
            StepUntilClickable(world, kPlay, 600);
        }
        if (!StepUntilClickable(world, kPlay, 600)) {
            std::fprintf(stderr, "sniper ui lint: no way back to Play at %dx%d\n", shape.width,
                         shape.height);
            status = 2;
            break;
        }
        engine::UiAutomation::Get()->Click(kPlay);
        bool started = false;
        for (int i = 0; i < 3000 && !started; ++i) {
            world.Step();
            const engine::GameObject* hud = engine::UiAutomation::Get()->FindWidget(kHud);
            started = hud != nullptr && hud->activeInHierarchy();
        }
        if (!started) {
            std::fprintf(stderr, "sniper ui lint: the mission did not start at %dx%d\n",
                         shape.width, shape.height);
            status = 2;
            break;
        }
        for (int i = 0; i < 180; ++i)
            world.Step();
        // A hard mission opens with its pop-up over everything; the screens under it (the
        // HUD, the pause and end screens) are what a player then plays with.
        for (const char* close : kHardTargetCloses)
            if (engine::UiAutomation::Get()->CanClick(close)) {
                engine::UiAutomation::Get()->Click(close);
                auto shown = [] {
                    const engine::GameObject* p =
                        engine::UiAutomation::Get()->FindWidget(kHardTarget);
                    return p != nullptr && p->activeInHierarchy();
                };
                for (int i = 0; i < 600 && shown(); ++i)
                    world.Step();
                for (int i = 0; i < 60; ++i)
                    world.Step();
                break;
            }
        report("mission");
        if (verbose) std::printf("%dx%d (%s): checked\n", shape.width, shape.height, shape.name);
    }
    std::filesystem::remove_all(data, ec);
    if (status != 0) return status;
    std::printf("sniper ui lint: %zu finding%s\n", total, total == 1 ? "" : "s");
    return total == 0 ? 0 : 1;
}

app::Registrar reg("ui", [](CLI::App& root, const app::GlobalOptions& options,
                            std::function<int()>& run) {
    auto* ui = root.add_subcommand("ui", "interface tools");
    ui->require_subcommand(1);
    auto* lint = ui->add_subcommand(
        "lint",
        "lay out the menu and the mission at 16:9, 4:3 and 20:9 and report overlapping, "
        "off-screen and invisible controls, controls under an ad banner and texts that do not "
        "fit (exit 1 on any)");
    auto shots = std::make_shared<std::string>();
    lint->add_option("--shots", *shots,
                     "also write a picture of every checked screen into this folder (needs a "
                     "display)")
        ->type_name("DIR");
    lint->callback([&options, &run, shots] {
        run = [&options, shots] { return Lint(options, options.verbose, *shots); };
    });
});

}  // namespace
