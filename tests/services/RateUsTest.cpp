/*
 * Runs the rating dialog on a simulated launch and checks whether a choice leads to the in-app
 * review, the store page, the thank-you panel or nothing. The dialog tests press a star or
 * decline, then step simulated time to either side of the moment when something is due. The rated
 * flag sits in PlayerPrefs, which outlives a launch, so it is deleted before a dialog is used. The
 * last two tests cover a negative remote level and a bad review outcome in a simulation profile.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/RateUsAPIScript.h"
#include "services/RateUsDialogueScript.h"
#include "tests/services/ServicesHarness.h"
#include "tests/support/TempFolder.h"

using NorvaneMediation::RateUSAPI::RateUsAPIScript;
using NorvaneMediation::RateUSAPI::RateUsDialogueScript;
using services_test::Launch;
using testing_support::LogCapture;

namespace {

// A launch on the given review outcome with a five-star dialog whose listeners are counted.
struct RateUs {
    explicit RateUs(const nlohmann::json& review)
        : launch(nlohmann::json{{"review", review}}, data.path()) {
        // The store keeps what an earlier launch wrote, and a leftover rated flag would keep the
        // dialog from being offered.
        engine::PlayerPrefs::DeleteKey(RateUsAPIScript::kRatedKey);
        engine::GameObject* root = engine::GameObject::Create("RateUs");
        main = engine::GameObject::Create("CanvasMain", root->transform());
        dialogue = engine::GameObject::Create("RateUsDialogue", main->transform());
        thanks = engine::GameObject::Create("ThankYouPanel", main->transform());
        api = root->AddComponent<RateUsAPIScript>();
        dialog = root->AddComponent<RateUsDialogueScript>();
        dialog->rateUsAPIScript = api;
        dialog->CanvasMain = main;
        dialog->RateUsDialogue = dialogue;
        dialog->ThankYouPanel = thanks;
        for (int i = 0; i < 5; ++i) {
            auto* star = engine::GameObject::Create<engine::RectTransform>(
                "Star" + std::to_string(i), dialogue->transform());
            // Stars start hidden, so finding them active after StarButton shows that the press lit
            // them.
            star->SetActive(false);
            dialog->StarsFillAmountImage.emplace_back(star->AddComponent<engine::Image>());
        }
        api->OnUserRated.emplace_back([this] { ++listened; });
        launch.world().StepFrames(2);
    }
    size_t Opened() { return launch.platform().openedUrls().size(); }

    // Declared before launch because members are built in this order and launch takes data.path();
    // on the way out launch is destroyed first, while the folder object still exists.
    testing_support::TempFolder data;
    Launch launch;
    engine::GameObject* main = nullptr;
    engine::GameObject* dialogue = nullptr;
    engine::GameObject* thanks = nullptr;
    RateUsAPIScript* api = nullptr;
    RateUsDialogueScript* dialog = nullptr;
    int listened = 0;
};

TEST(RateUsDialog, AHighStarRunsTheReviewAndItsListenersOneSecondAfterSuccess) {
    // The request is ready at 0.5 s, within the first step of 1 s. After the star the review runs
    // for 3 s and the listeners wait 1 s more, so they are due at 4 s: the check at 3.5 s finds
    // none called, the one at 4.1 s finds one.
    RateUs r({{"request", "ready"}, {"requestSeconds", 0.5}, {"launchSeconds", 3.0}});
    r.launch.world().StepSeconds(1.0);
    ASSERT_TRUE(r.api->ReviewPrepared());
    ASSERT_TRUE(r.dialog->CanActivate());
    EXPECT_TRUE(r.dialogue->activeInHierarchy());
    r.dialog->StarButton(4);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(
            r.dialog->StarsFillAmountImage[static_cast<size_t>(i)]->gameObject()->activeSelf());
    r.launch.world().StepSeconds(3.5);
    EXPECT_TRUE(RateUsAPIScript::UserRated());
    EXPECT_EQ(r.listened, 0) << "a second after the review completes, not at once";
    r.launch.world().StepSeconds(0.6);
    EXPECT_EQ(r.listened, 1);
    EXPECT_EQ(r.Opened(), 0u) << "the review did the job";
    EXPECT_FALSE(r.api->ReviewPrepared()) << "a request is used once";
    EXPECT_FALSE(r.dialog->CanActivate());
}

TEST(RateUsDialog, EveryFailureOfTheReviewOpensTheStorePage) {
    struct Case {
        const char* what;
        nlohmann::json review;
        double secondsToStore;  // after the high star
    };
    // The first four cases expect the store page at the press itself. In the last one the launch
    // runs for 2 s before it fails, so the page is due only then.
    const Case cases[] = {
        {"not ready yet", {{"request", "ready"}, {"requestSeconds", 30.0}}, 0.0},
        {"never ready", {{"request", "notReady"}}, 0.0},
        {"request fails", {{"request", "fails"}, {"requestSeconds", 0.2}}, 0.0},
        {"no operation", {{"launch", "noOperation"}, {"requestSeconds", 0.2}}, 0.0},
        {"launch fails",
         {{"launch", "fails"}, {"requestSeconds", 0.2}, {"launchSeconds", 2.0}},
         2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RateUs r(c.review);
        r.launch.world().StepSeconds(1.0);
        ASSERT_TRUE(r.dialog->CanActivate());
        r.dialog->StarButton(3);
        // The extra 0.05 s puts the check just past the due time. One more second below then
        // passes the listeners' delay: 3.05 s against 3 s when the launch fails.
        r.launch.world().StepSeconds(c.secondsToStore + 0.05);
        ASSERT_EQ(r.Opened(), 1u);
        EXPECT_EQ(r.launch.platform().openedUrls()[0],
                  r.api->StoreAddressPrefix + engine::Application::identifier);
        EXPECT_TRUE(RateUsAPIScript::UserRated());
        EXPECT_EQ(r.listened, 0);
        r.launch.world().StepSeconds(1.0);
        EXPECT_EQ(r.listened, 1);
        // A late answer of the abandoned request changes nothing.
        r.launch.world().StepSeconds(30.0);
        // About 32 s have passed by now, so the 30 s request of the first case has had time to
        // answer, and the count must still be 1.
        EXPECT_EQ(r.Opened(), 1u);
    }
}

TEST(RateUsDialog, ALowStarThanksForTwoSecondsAndADeclineIsFinalToo) {
    {
        RateUs r(nlohmann::json::object());
        ASSERT_TRUE(r.dialog->CanActivate());
        r.dialog->StarButton(1);
        EXPECT_TRUE(r.thanks->activeInHierarchy());
        EXPECT_FALSE(r.dialogue->activeSelf());
        EXPECT_TRUE(RateUsAPIScript::UserRated());
        // The checks at 1.9 s and 2.1 s lie on either side of the two seconds the panel stays up.
        r.launch.world().StepSeconds(1.9);
        EXPECT_TRUE(r.thanks->activeInHierarchy());
        r.launch.world().StepSeconds(0.2);
        EXPECT_FALSE(r.thanks->activeSelf());
        EXPECT_FALSE(r.main->activeSelf());
        EXPECT_EQ(r.Opened(), 0u);
        EXPECT_EQ(r.listened, 0) << "listeners are for the review and the store";
        EXPECT_FALSE(r.dialog->CanActivate());
    }
    {
        RateUs r(nlohmann::json::object());
        ASSERT_TRUE(r.dialog->CanActivate());
        r.dialog->NoThanksBtn();
        EXPECT_FALSE(r.main->activeSelf());
        EXPECT_FALSE(r.dialog->CanActivate());
        // Checked a second time because asking CanActivate must not bring the canvas back.
        EXPECT_FALSE(r.main->activeSelf()) << "nothing shown after a decline";
        EXPECT_EQ(engine::PlayerPrefs::GetInt(RateUsAPIScript::kRatedKey), 1);
    }
}

TEST(RateUsDialog, AStarLimitOutsideTheRowIsLoggedAndKeptWithinIt) {
    // The valid indices of five stars are 0 to 4. The limits try one below, one just past the end
    // and one far out; all come back as 4, so a negative limit goes to the last star and not to
    // the first.
    for (int limit : {-1, 5, 40}) {
        SCOPED_TRACE(limit);
        testing_support::TempFolder data;
        Launch launch(nlohmann::json::object(), data.path());
        engine::PlayerPrefs::DeleteKey(RateUsAPIScript::kRatedKey);
        auto* root = engine::GameObject::Create("RateUs");
        auto* dialog = root->AddComponent<RateUsDialogueScript>();
        for (int i = 0; i < 5; ++i)
            dialog->StarsFillAmountImage.emplace_back(
                engine::GameObject::Create<engine::RectTransform>("Star")
                    ->AddComponent<engine::Image>());
        // Set before the first frame, since the limit is checked, logged and corrected while that
        // frame runs.
        dialog->StarLimitToLaunch = limit;
        LogCapture log;
        launch.world().StepFrames(1);
        EXPECT_TRUE(log.Contains("StarLimitToLaunch " + std::to_string(limit)));
        EXPECT_EQ(dialog->StarLimitToLaunch, 4);
    }
}

TEST(RateUsLevel, ANegativeServerLevelIsLoggedAndOffersNothing) {
    for (int level : {-1, -40}) {
        SCOPED_TRACE(level);
        testing_support::TempFolder data;
        LogCapture log;
        Launch launch({{"remoteConfig", {{"values", {{"RateUsLevel", level}}}}}}, data.path());
        // SecondsUntilReady gives -1 on a timeout, so a positive value proves that the start
        // finished in spite of the bad level.
        ASSERT_GT(launch.SecondsUntilReady(), 0.0);
        EXPECT_EQ(launch.facade->RATE_US_LEVEL, 0);
        EXPECT_TRUE(log.Contains("'RateUsLevel' is " + std::to_string(level)));
    }
}

TEST(RateUsProfile, AnUnknownReviewOutcomeNamesItsPath) {
    engine::content::ContentErrors errors;
    auto profile = engine::SimulationProfile::Parse(
        nlohmann::json{{"review", {{"launch", "maybe"}}}}, "odd.json", errors);
    EXPECT_FALSE(profile.has_value());
    EXPECT_NE(errors.ToString().find("$.review.launch"), std::string::npos) << errors.ToString();
}

}  // namespace
