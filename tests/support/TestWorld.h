#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace testing_support {

// A world on the simulated clock (1/60 s frames unless told otherwise) with helpers to build
// objects and to step frames or seconds.
class TestWorld : public engine::World {
public:
    explicit TestWorld(engine::WorldConfig config = {}) : engine::World(config) {}

    engine::GameObject* Create(std::string name = "GameObject",
                               engine::Transform* parent = nullptr) {
        return engine::GameObject::Create(std::move(name), parent);
    }
    // A new object carrying one component of type T.
    template <class T, class... Args>
    T* Add(std::string name = "GameObject", Args&&... args) {
        return Create(std::move(name))->AddComponent<T>(std::forward<Args>(args)...);
    }

    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            Step();
    }
    // Steps whole frames until at least `seconds` of unscaled time have passed.
    int StepSeconds(double seconds);
    // Steps until `done` holds; returns the number of frames stepped, or -1 after maxFrames.
    int StepUntil(const std::function<bool()>& done, int maxFrames = 100000);
};

// Collects log lines while alive (and keeps them off the console).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    bool Contains(std::string_view fragment,
                  engine::LogLevel atLeast = engine::LogLevel::Verbose) const;
    int Count(engine::LogLevel level) const;

private:
    std::vector<Line> lines_;
    engine::LogLevel previousLevel_;
};

}  // namespace testing_support
