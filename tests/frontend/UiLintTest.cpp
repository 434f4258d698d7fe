// The interface lint on small layouts: each fault it exists for is found with the widget's path,
// and a sound layout, hidden pop-ups included, gives nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/window/UiLint.h"
#include "sdk/Sdks.h"
#include "sdk/sim/SimSdks.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr int kW = 640, kH = 360;

class UiLintTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetResolution(kW, kH);
        world_ = std::make_unique<testing_support::TestWorld>();
        canvas_ = engine::Canvas::Create("Screen");
    }

    engine::GameObject* Place(const char* name, engine::Transform* parent, engine::Rect r) {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>(name, parent);
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->SetAnchors(engine::Vector2::zero, engine::Vector2::zero);
        rt->SetPivot(engine::Vector2::zero);
        rt->SetSizeDelta(engine::Vector2(r.width, r.height));
        rt->SetAnchoredPosition(engine::Vector2(r.x, r.y));
        return go;
    }
    engine::GameObject* Button(const char* name, engine::Rect r,
                               engine::Transform* parent = nullptr, float alpha = 1.0f) {
        engine::GameObject* go = Place(name, parent ? parent : canvas_->transform(), r);
        go->AddComponent<engine::Image>()->color = engine::Color(0.2f, 0.5f, 0.9f, alpha);
        go->AddComponent<engine::Button>()->onClick.AddListener([] {});
        return go;
    }
    engine::Text* Label(const char* name, engine::Rect r, const char* text, int size,
                        engine::Transform* parent = nullptr) {
        engine::GameObject* go = Place(name, parent ? parent : canvas_->transform(), r);
        auto* t = go->AddComponent<engine::Text>();
        t->text = text;
        t->fontSize = size;
        return t;
    }
    std::vector<frontend::UiLint::Finding> Lint() {
        world_->Step();
        return lint_.Check();
    }
    static std::string All(const std::vector<frontend::UiLint::Finding>& findings) {
        std::string s;
        for (const auto& f : findings)
            s += f.ToString() + "\n";
        return s;
    }

    std::unique_ptr<testing_support::TestWorld> world_;
    engine::Canvas* canvas_ = nullptr;
    frontend::UiLint lint_;
};

TEST_F(UiLintTest, EachFaultIsFoundWithTheWidgetsPath) {
    // Two buttons sharing 40 pixels, one half off the right edge, one nobody can see, a label
    // too long for its box, and a sound button that must not be named.
    Button("Play", engine::Rect(40, 40, 160, 60));
    Button("Shop", engine::Rect(160, 40, 160, 60));
    Button("Edge", engine::Rect(580, 200, 120, 60));
    Button("Ghost", engine::Rect(40, 200, 120, 60), nullptr, 0.0f);
    Label("Title", engine::Rect(300, 280, 120, 30), "MISSION COMPLETE", 28);
    Button("Fine", engine::Rect(400, 40, 120, 60));
    const auto findings = Lint();

    struct Expected {
        const char* kind;
        const char* path;
    };
    for (const Expected& e : {Expected{"overlap", "Screen/Play"},
                              {"off-screen", "Screen/Edge"},
                              {"transparent", "Screen/Ghost"},
                              {"text overflow", "Screen/Title"}}) {
        bool found = false;
        for (const auto& f : findings)
            found = found || (f.kind == e.kind && f.path == e.path);
        EXPECT_TRUE(found) << e.kind << " " << e.path << " in:\n" << All(findings);
    }
    for (const auto& f : findings) {
        EXPECT_NE(f.path, "Screen/Fine") << f.ToString();
        EXPECT_NE(f.other, "Screen/Fine") << f.ToString();
    }
    EXPECT_EQ(findings.size(), 4u) << All(findings);
}

TEST_F(UiLintTest, ASoundLayoutWithItsHiddenPopUpGivesNothing) {
    Button("Play", engine::Rect(40, 40, 160, 60));
    Button("Shop", engine::Rect(220, 40, 160, 60));
    Label("Title", engine::Rect(120, 260, 400, 60), "MISSION 1", 32);
    Label("Gold", engine::Rect(540, 320, 90, 30), "1,250", 20);
    // A modal pop-up over the buttons: its own controls side by side, its background taking
    // the clicks of what lies under it.
    engine::GameObject* popup = Place("Popup", canvas_->transform(), engine::Rect(0, 0, kW, kH));
    popup->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.8f);
    Button("Yes", engine::Rect(100, 100, 200, 70), popup->transform());
    Button("No", engine::Rect(340, 100, 200, 70), popup->transform());
    Label("Question", engine::Rect(60, 220, 520, 60), "Quit the game?", 30, popup->transform());
    popup->SetActive(false);
    EXPECT_TRUE(Lint().empty()) << All(Lint());
    EXPECT_FALSE(popup->activeSelf()) << "the pop-up is hidden again after the check";
}

TEST_F(UiLintTest, AHiddenPopUpIsCheckedAsShown) {
    Button("Play", engine::Rect(40, 40, 160, 60));
    engine::GameObject* popup = Place("Popup", canvas_->transform(), engine::Rect(0, 0, kW, kH));
    popup->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.8f);
    Button("Claim", engine::Rect(200, 100, 200, 70), popup->transform());
    Button("NoThanks", engine::Rect(320, 100, 200, 70), popup->transform());
    popup->SetActive(false);
    const auto findings = Lint();
    ASSERT_EQ(findings.size(), 1u) << All(findings);
    EXPECT_EQ(findings[0].kind, "overlap");
    EXPECT_EQ(findings[0].path + " " + findings[0].other,
              "Screen/Popup/Claim Screen/Popup/NoThanks");
}

// With the banners of the simulated networks on screen: a strip banner's strip is no part of
// the game's screen, so the lint lays out in what is left; the square one lies over the game,
// and a control under it is named.
TEST_F(UiLintTest, ControlsUnderAShownBannerAndOutsideTheViewItLeavesAreFound) {
    sdk::sim::SimSdks sims{engine::SimulationProfile::BuiltIn()};
    sdk::Sdks::Install(sims.services());
    auto strip = sims.adNetwork.CreateBannerView("strip", sdk::AdSize::AnchoredAdaptive,
                                                 sdk::AdPosition::Bottom);
    sims.mediationAds.CreateMRec("square", sdk::MediationBannerPosition::TopCenter);
    strip->Show();
    sims.mediationAds.ShowMRec("square");
    // The strip is 29 of the 360 rows; the square banner spans x 236..404 below the view's top.
    Button("Footer", engine::Rect(40, 0, 160, 40));
    Button("UnderAd", engine::Rect(260, 220, 120, 60));
    Button("High", engine::Rect(500, 300, 100, 40));  // fits 360 rows, not 331
    Button("Beside", engine::Rect(440, 220, 120, 60));
    const auto findings = Lint();
    sdk::Sdks::Uninstall();
    ASSERT_EQ(findings.size(), 2u) << All(findings);
    EXPECT_EQ(findings[0].kind + " " + findings[0].path, "under an ad Screen/UnderAd");
    EXPECT_EQ(findings[1].kind + " " + findings[1].path, "off-screen Screen/High");
    EXPECT_NE(findings[1].detail.find("640x331"), std::string::npos) << findings[1].detail;
    EXPECT_EQ(engine::Screen::height, kH) << "the lint gives the screen its size back";
}

}  // namespace
