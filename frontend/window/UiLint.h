#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend/window/WindowView.h"

namespace engine {
class GameObject;
}

namespace frontend {

// Layout faults a player would see on a screen of the current world at the current
// engine::Screen size: interactive widgets (buttons, toggles, sliders, touch buttons) that
// overlap each other, lie partly off the screen or draw nothing while they take clicks, and
// texts that do not fit their rectangle with the window's own font, and controls under a
// shown ad banner. The current engine::Screen size is taken as the window's: each state is laid
// out in the view the window leaves the game beside its banners' strips (WindowView), and the
// screen is given back its size at the end.
//
// Every panel that starts hidden is shown in turn (one at a time, with the panels around it as
// built), since that is how the game shows its screens; overlaps are looked for among the
// widgets of one panel only, so a pop-up over the screen under it is no finding.
//
//   frontend::UiLint lint;
//   for (const auto& f : lint.Check()) std::printf("%s\n", f.ToString().c_str());
class UiLint {
public:
    struct Finding {
        std::string kind;  // "overlap", "off-screen", "transparent", "text overflow", "under an ad"
        std::string path;  // the widget, from its canvas down
        std::string other;  // the widget it overlaps
        std::string detail;
        std::string ToString() const;
    };

    UiLint();
    ~UiLint();
    UiLint(const UiLint&) = delete;
    UiLint& operator=(const UiLint&) = delete;

    std::vector<Finding> Check();

    // The widget path as the automation and the findings name it.
    static std::string PathOf(const engine::GameObject* go);

private:
    struct Fonts;
    std::unique_ptr<Fonts> fonts_;
    void CheckShown(const engine::GameObject* panel, std::vector<Finding>& out);
    // The state being checked: its shown banners and the view they leave the game.
    std::vector<sdk::sim::ShownBanner> banners_;
    WindowView view_;
};

}  // namespace frontend
