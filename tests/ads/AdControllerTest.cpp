// A scene's own advertising: the banner it shows and the interstitial it keeps for a button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdController.hpp"
#include "platform/Engine.hpp"
#include "platform/ScriptedAds.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

const char* const kScene =
    R"({"objects": [{"name": "Ads", "components": [{"type": "AdController"}]}]})";

// Call start() first in a test: until it has run, engine_ is null and e(), controller() and
// calls() have nothing to dereference.
class AdControllerScene : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine_;
    Engine& e() { return *engine_; }

    // A fresh process, its advertising answering in `mode`, two frames into the scene.
    void start(AdsMode mode) {
        engine_ = std::make_unique<Engine>();
        // Backend and identifiers go in before the scene is loaded, because the controller
        // requests its ads as the scene starts and those requests must meet the script and these
        // unit names.
        e().ads().useBackend(std::make_unique<ScriptedAds>(e().ads(), AdScript::forMode(mode)));
        e().ads().setIdentifiers({"app", "interstitial", "banner", "rewarded", "game"});
        test::loadText(e(), kScene);
        test::runFrames(e(), 2);
    }
    AdController& controller() { return *e().scene().find("Ads")->get<AdController>(); }
    // The calls to the services since the start, as "op kind unit-or-event".
    std::vector<std::string> calls() {
        std::vector<std::string> out;
        // An event, where there is one, takes the unit's place: an attachment reads "attach
        // interstitial loaded", a load "load banner banner".
        for (const AdCall& call : e().ads().calls())
            out.push_back(call.op + " " + call.kind + " " +
                          (call.event.empty() ? call.unit : call.event));
        return out;
    }
};

TEST_F(AdControllerScene, AtStartItShowsABannerAndKeepsAnInterstitialForAButton) {
    start(AdsMode::Finish);
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"init app app", "load interstitial interstitial",
                                        "attach interstitial loaded", "attach interstitial opening",
                                        "attach interstitial closed", "load banner banner"}));
    EXPECT_TRUE(controller().banner->shown());
    EXPECT_EQ(controller().banner->position(), AdPosition::Bottom);
    controller().showIntersitionalAd();
    // The banner from the start is the first entry, the interstitial the second.
    ASSERT_EQ(e().ads().shown().size(), 2u);
    EXPECT_EQ(e().ads().shown().back().kind, "interstitial");
    EXPECT_EQ(e().ads().shown().back().placement, "interstitial");
    // The scripted closing arrives some frames after the show, and the closed handler stays
    // attached until then.
    test::runFrames(e(), 3);
    EXPECT_EQ(controller().intersitional->onAdClosed.attached(), 0u) << "detached when it closed";
    EXPECT_EQ(e().time().scale(), 1);
}

TEST_F(AdControllerScene, WithNothingLoadedTheButtonShowsNothing) {
    // In this mode the second service is ready while the first answers "No fill", so an empty list
    // cannot be put down to a lack of ads.
    start(AdsMode::Second);
    controller().showIntersitionalAd();
    EXPECT_TRUE(e().ads().shown().empty()) << "and no fallback to the second service";
}

TEST_F(AdControllerScene, TheDestroyButtonsAndTheEndOfTheSceneRetireWhatItMade) {
    // Both rounds must end alike: first with the banner destroyed by its button, then with it left
    // for the scene's end to release.
    for (bool destroyBanner : {true, false}) {
        start(AdsMode::Finish);
        // Taken now because controller() finds no "Ads" object once the empty scene below is
        // loaded.
        auto banner = controller().banner;
        auto interstitial = controller().intersitional;
        if (destroyBanner) {
            controller().DestroyBanner();
            EXPECT_FALSE(banner->shown());
        }
        controller().DestroyIntersitional();
        controller().showIntersitionalAd();
        EXPECT_EQ(e().ads().shown().size(), 1u) << "only the banner: a destroyed one never shows";
        test::loadText(e(), R"({"objects": []})");
        EXPECT_FALSE(banner->shown()) << "released with its scene";
        EXPECT_EQ(interstitial->onAdLoaded.attached(), 0u);
        const auto all = calls();
        EXPECT_EQ(std::vector<std::string>(all.end() - 4, all.end()),
                  (std::vector<std::string>{
                      "destroy interstitial interstitial", "detach interstitial loaded",
                      "detach interstitial opening", "detach interstitial closed"}));
    }
}

}  // namespace
}  // namespace laneshift
