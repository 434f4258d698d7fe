// `sniper screenshot SCENARIO.json OUT.png`: plays a short scripted run on the simulated clock
// and renders frames offscreen to PNG files. A scenario:
//
//   {"size": [1280, 720],
//    "steps": [{"frames": 60},                         // step frames
//              {"click": "MainMenuCanvas/.../BtnPlay"}, // wait until clickable, then tap it
//              {"waitActive": "MissionCanvas/...", "bot": true, "maxFrames": 3000},
//              {"waitClickable": "MissionCanvas/.../BtnWinNext", "bot": true},
//              {"frames": 120, "bot": true},           // the headless bot plays meanwhile
//              {"drag": "MissionCanvas/.../LookPad", "by": [120, 0], "over": 10},
//              {"press": "MissionCanvas/.../FireButtonFace"}, {"release": true},
//              {"overlay": true},                       // the F3 frame-time overlay
//              {"dump": true},                         // print the shown widgets
//              {"screenshot": "mission.png"}]}         // next to OUT.png unless absolute
//
// OUT.png gets the last frame.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "app/GameSession.h"
#include "engine/automation/UiAutomation.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "frontend/HeadlessBot.h"
#include "frontend/window/Offscreen.h"

namespace app {
namespace {

struct ScreenshotOptions {
    std::string scenario;
    std::string out;
};

struct Failure {
    std::string message;
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "sniper screenshot: %s\n", message.c_str());
    return 1;
}

// Reads a field of the right type or throws a Failure naming where it is.
template <class T>
T Field(const nlohmann::json& j, const char* key, const std::string& where, T fallback) {
    if (!j.contains(key)) return fallback;
    try {
        return j.at(key).get<T>();
    } catch (const nlohmann::json::exception&) {
        throw Failure{where + "/" + key + ": wrong type"};
    }
}

int RunScreenshot(const GlobalOptions& options, const ScreenshotOptions& so) {
    nlohmann::json scenario;
    {
        std::ifstream in(so.scenario);
        if (!in) return Fail(so.scenario + ": cannot read the file");
        try {
            scenario = nlohmann::json::parse(in);
        } catch (const nlohmann::json::parse_error& e) {
            return Fail(so.scenario + ": not JSON: " + e.what());
        }
    }
    int width = 1280, height = 720;
    try {
        if (!scenario.is_object()) throw Failure{"/: expected an object"};
        if (scenario.contains("size")) {
            const auto& s = scenario["size"];
            if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() ||
                !s[1].is_number_integer())
                throw Failure{"/size: expected [width, height]"};
            width = s[0].get<int>();
            height = s[1].get<int>();
            if (width < 16 || height < 16 || width > 8192 || height > 8192)
                throw Failure{"/size: each side must be 16..8192 pixels"};
        }
        if (!scenario.contains("steps") || !scenario["steps"].is_array())
            throw Failure{"/steps: expected an array of steps"};
    } catch (const Failure& f) {
        return Fail(so.scenario + ": " + f.message);
    }

    std::string error;
    std::unique_ptr<frontend::OffscreenRenderer> shots = frontend::OffscreenRenderer::Open(error);
    if (!shots) return Fail("cannot render: " + error);
    std::unique_ptr<GameSession> session = GameSession::Open(options, error);
    if (!session) return Fail(error);
    engine::Screen::SetResolution(width, height);
    engine::World& world = session->world();
    frontend::HeadlessBot bot([](const std::string&) {});
    session->Start();

    const std::filesystem::path outDir = std::filesystem::path(so.out).parent_path();
    frontend::GlRenderer::FrameTimes times;
    auto step = [&](bool withBot) {
        const auto t0 = std::chrono::steady_clock::now();
        world.Step();
        times.updateMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        if (withBot) bot.Act();
    };
    // Steps until `done` holds; the bot acts only while it does not, so it never takes the
    // action the scenario waits to take itself.
    auto waitUntil = [&](auto done, bool withBot, int maxFrames) {
        for (int f = 0; f < maxFrames && !done(); ++f) {
            world.Step();
            if (withBot && !done()) bot.Act();
        }
        return done();
    };
    auto shoot = [&](const std::string& file) {
        std::filesystem::path p(file);
        if (p.is_relative() && !outDir.empty()) p = outDir / p;
        std::error_code ec;
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
        shots->renderer().SetFrameTimes(times);
        const auto t0 = std::chrono::steady_clock::now();
        if (!shots->Draw(width, height, error)) throw Failure{error};
        times.drawMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        times.frameMs = times.updateMs + times.drawMs;
        if (!shots->RenderToPng(width, height, p.string(), error)) throw Failure{error};
        std::printf("sniper screenshot: wrote %s\n", p.string().c_str());
    };
    try {
        std::vector<int> held;
        // A frame so the canvases lay out for the picture's size.
        step(false);
        const auto& steps = scenario["steps"];
        for (size_t i = 0; i < steps.size(); ++i) {
            const std::string where = "/steps/" + std::to_string(i);
            const nlohmann::json& s = steps[i];
            if (!s.is_object()) throw Failure{where + ": expected an object"};
            const bool withBot = Field<bool>(s, "bot", where, false);
            const int maxFrames = Field<int>(s, "maxFrames", where, 1200);
            if (s.contains("frames")) {
                const int frames = Field<int>(s, "frames", where, 0);
                if (frames < 0 || frames > 1000000) throw Failure{where + "/frames: out of range"};
                for (int f = 0; f < frames && !engine::Application::quitRequested(); ++f)
                    step(withBot);
            } else if (s.contains("click") || s.contains("waitClickable")) {
                // Waits until a finger could operate the widget (shown, not faded out, not
                // covered); "click" then taps it.
                const bool tap = s.contains("click");
                const auto path = Field<std::string>(s, tap ? "click" : "waitClickable", where, "");
                engine::UiAutomation* ui = engine::UiAutomation::Get();
                waitUntil([&] { return bool(ui->CanClick(path)); }, withBot, maxFrames);
                if (!tap) {
                    const auto r = ui->CanClick(path);
                    if (!r) throw Failure{where + "/waitClickable: " + path + ": " + r.error};
                    continue;
                }
                const auto r = ui->Click(path);
                if (!r) throw Failure{where + "/click: cannot click " + path + ": " + r.error};
                for (int k = 0; k < 3; ++k)
                    step(false);
            } else if (s.contains("waitActive")) {
                const auto path = Field<std::string>(s, "waitActive", where, "");
                engine::UiAutomation* ui = engine::UiAutomation::Get();
                auto shown = [&] {
                    const engine::GameObject* go = ui->FindWidget(path);
                    return go != nullptr && go->activeInHierarchy();
                };
                if (!waitUntil(shown, withBot, maxFrames))
                    throw Failure{where + "/waitActive: " + path + " not shown after " +
                                  std::to_string(maxFrames) + " frames"};
            } else if (s.contains("press")) {
                // Press and keep pressing (the fire control's hold), until a release step.
                const auto path = Field<std::string>(s, "press", where, "");
                const auto r = engine::UiAutomation::Get()->Press(path);
                if (!r) throw Failure{where + "/press: cannot press " + path + ": " + r.error};
                held.push_back(r.pointerId);
            } else if (s.contains("drag")) {
                // A finger dragged across a widget (the look pad), in equal steps.
                const auto path = Field<std::string>(s, "drag", where, "");
                const auto by = Field<std::vector<float>>(s, "by", where, {});
                if (by.size() != 2) throw Failure{where + "/by: expected [dx, dy] in pixels"};
                const int over = Field<int>(s, "over", where, 10);
                if (over < 1 || over > 10000) throw Failure{where + "/over: out of range"};
                const auto r =
                    engine::UiAutomation::Get()->Drag(path, engine::Vector2(by[0], by[1]), over);
                if (!r) throw Failure{where + "/drag: cannot drag " + path + ": " + r.error};
                for (int f = 0; f <= over + 1; ++f)
                    step(false);
            } else if (s.contains("release")) {
                for (int id : held)
                    engine::UiAutomation::Get()->Release(id);
                held.clear();
            } else if (s.contains("overlay")) {
                // The F3 frame-time overlay on the pictures that follow.
                shots->renderer().showOverlay = Field<bool>(s, "overlay", where, true);
            } else if (s.contains("dump")) {
                // The shown widgets, for writing the next step of a scenario.
                std::printf("%s\n", engine::UiAutomation::Get()->Dump().dump(1).c_str());
            } else if (s.contains("screenshot")) {
                shoot(Field<std::string>(s, "screenshot", where, ""));
            } else {
                throw Failure{where +
                              ": unknown step (frames, click, waitClickable, waitActive, drag, "
                              "press, release, dump, screenshot)"};
            }
        }
        shoot(so.out);
    } catch (const Failure& f) {
        return Fail(so.scenario + ": " + f.message);
    }
    return 0;
}

ScreenshotOptions g_shot;

Registrar reg("screenshot", [](CLI::App& root, const GlobalOptions& options,
                               std::function<int()>& run) {
    CLI::App* cmd =
        root.add_subcommand("screenshot", "play a scripted run and render frames to PNG files");
    cmd->add_option("scenario", g_shot.scenario, "scenario file (JSON)")
        ->type_name("FILE")
        ->required();
    cmd->add_option("out", g_shot.out, "PNG file of the last frame")->type_name("FILE")->required();
    cmd->callback(
        [&options, &run] { run = [&options] { return RunScreenshot(options, g_shot); }; });
});

}  // namespace
}  // namespace app
