// The advertising services behind the engine: who a report reaches, when the scripted services
// answer, the banner's life with its scene, and the demo overlay's countdown and buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DemoAds.hpp"
#include "platform/Engine.hpp"
#include "platform/ScriptedAds.hpp"
#include "platform/Settings.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// Writes down every event that reaches it, with the frame, as "frame name".
class AdListener : public Component {
public:
    FIELDS(AdListener)

    std::vector<std::string> heard;

    void onLoaded(const AdObject&, const AdEventArgs&) { hear("loaded"); }
    void onFailed(const AdObject&, const AdEventArgs& args) { hear("failed " + args.message); }
    void onOpening(const AdObject&, const AdEventArgs&) { hear("opening"); }
    void onStarted(const AdObject&, const AdEventArgs&) { hear("started"); }
    void onRewarded(const AdObject&, const AdEventArgs&) { hear("rewarded"); }
    void onClosed(const AdObject&, const AdEventArgs&) { hear("closed"); }
    void onLeft(const AdObject&, const AdEventArgs&) { hear("left"); }
    void onResult(ShowResult result) {
        hear(result == ShowResult::Finished  ? "finished"
             : result == ShowResult::Skipped ? "skipped"
                                             : "failed");
    }

    // Listens to every event of the rewarded video.
    void listenToVideo(RewardBasedVideoAd& video) {
        // Attach before loadAd() to hear the answer to that load; attached between loadAd() and
        // show(), the listener hears the showing alone.
        video.onAdLoaded.attach(AdEventHandler::of(*this, &AdListener::onLoaded));
        video.onAdFailedToLoad.attach(AdEventHandler::of(*this, &AdListener::onFailed));
        video.onAdOpening.attach(AdEventHandler::of(*this, &AdListener::onOpening));
        video.onAdStarted.attach(AdEventHandler::of(*this, &AdListener::onStarted));
        video.onAdRewarded.attach(AdEventHandler::of(*this, &AdListener::onRewarded));
        video.onAdClosed.attach(AdEventHandler::of(*this, &AdListener::onClosed));
        video.onAdLeavingApplication.attach(AdEventHandler::of(*this, &AdListener::onLeft));
    }

private:
    void hear(const std::string& what) {
        // The frame number in front makes an expected list check when a report came as well as its
        // order.
        heard.push_back(std::to_string(time().frame()) + " " + what);
    }
};

const char* const kTwoListeners = R"({"objects": [
    {"name": "A", "components": [{"type": "AdListener"}]},
    {"name": "B", "components": [{"type": "AdListener"}]}]})";

class AdServices : public ::testing::Test {
protected:
    // Replacing the engine or loading another scene ends the listeners' lives, so references from
    // listener() must be fetched again afterwards.
    std::unique_ptr<Engine> engine_;

    void SetUp() override { fresh(); }
    // A fresh process with the two listeners' scene, before its first frame.
    void fresh() {
        engine_ = std::make_unique<Engine>();
        test::loadText(e(), kTwoListeners);
    }
    Engine& e() { return *engine_; }
    AdListener& listener(const char* name) { return *e().scene().find(name)->get<AdListener>(); }
    Advertising& ads() { return e().ads(); }
    RewardBasedVideoAd& video() { return ads().first().rewardBasedVideo(); }
    void script(AdScript script) {
        ads().useBackend(std::make_unique<ScriptedAds>(ads(), std::move(script)));
    }
    void frames(int count) { test::runFrames(e(), count); }
};

// Handlers are chosen at the request and checked again on delivery. B attaches between the load
// and the show, so it misses "loaded" but hears the four reports of the show; A detaches its
// started handler after the show was asked, and so loses "started".
TEST_F(AdServices, AReportReachesOnlyTheHandlersAttachedWhenItWasAskedAndStillAttached) {
    script(AdScript::forMode(AdsMode::Finish));
    AdListener& early = listener("A");
    AdListener& late = listener("B");
    early.listenToVideo(video());
    video().loadAd(AdRequest{}, "unit");
    late.listenToVideo(video());
    // Runs frame 0, in which the load is answered; the five frames below are then 1 to 5, and the
    // show's reports fall in 1 to 4.
    frames(1);
    EXPECT_EQ(early.heard, std::vector<std::string>{"0 loaded"});
    EXPECT_TRUE(late.heard.empty()) << "attached after the load was requested";

    video().show();
    video().onAdStarted.detach(AdEventHandler::of(early, &AdListener::onStarted));
    frames(5);
    EXPECT_EQ(early.heard,
              (std::vector<std::string>{"0 loaded", "1 opening", "3 rewarded", "4 closed"}))
        << "no started: detached before it came";
    EXPECT_EQ(late.heard,
              (std::vector<std::string>{"1 opening", "2 started", "3 rewarded", "4 closed"}));
}

// Two requests are pending when the scene is replaced, a video load and a show of the second
// service. The new scene's "A" has the same name and type as the listener that asked, so its empty
// list shows that a report is bound to the component and not to its name.
TEST_F(AdServices, AReportForASceneThatHasGoneReachesNothing) {
    script(AdScript::forMode(AdsMode::Finish));
    AdListener& asking = listener("A");
    asking.listenToVideo(video());
    video().loadAd(AdRequest{}, "unit");
    ads().second().show("Android_Rewarded", {AdResultCallback::of(asking, &AdListener::onResult)});
    test::loadText(e(), kTwoListeners);
    // The new scene listens too, but did not ask.
    listener("A").listenToVideo(video());
    frames(3);
    EXPECT_TRUE(listener("A").heard.empty());
    EXPECT_TRUE(video().isLoaded()) << "the app's one video has loaded all the same";
    EXPECT_EQ(video().onAdLoaded.attached(), 1u) << "the gone scene's handler was dropped";
}

// Starts from two attachments for A and one for B. The first detach matches nothing, the second
// takes B's, the third takes one of A's two, so A hears "loaded" once and B not at all.
TEST_F(AdServices, DetachingRemovesOneAttachmentOfThatMethodOnThatComponent) {
    script(AdScript::forMode(AdsMode::Finish));
    AdListener& a = listener("A");
    AdListener& b = listener("B");
    video().onAdLoaded.attach(AdEventHandler::of(a, &AdListener::onLoaded));
    video().onAdLoaded.attach(AdEventHandler::of(a, &AdListener::onLoaded));
    video().onAdLoaded.attach(AdEventHandler::of(b, &AdListener::onLoaded));
    // Neither another method of the same component nor the same method of another one.
    video().onAdLoaded.detach(AdEventHandler::of(a, &AdListener::onClosed));
    video().onAdLoaded.detach(AdEventHandler::of(b, &AdListener::onLoaded));
    video().onAdLoaded.detach(AdEventHandler::of(a, &AdListener::onLoaded));
    video().loadAd(AdRequest{}, "unit");
    frames(1);
    EXPECT_EQ(a.heard, std::vector<std::string>{"0 loaded"});
    EXPECT_TRUE(b.heard.empty());
}

TEST_F(AdServices, EachScriptedModeAnswersAsDocumented) {
    struct Case {
        AdsMode mode;
        std::vector<std::string> video;  // what the rewarded video reports, loaded at frame 0
        bool secondReady;
        std::vector<std::string> second;  // the outcome of "Android_Rewarded", shown at frame 6
    };
    // None answers nothing, not even a failure. Closed has no started or rewarded; Leave has
    // neither of those nor closed. Second, Skip and Fail share the failed load on the first
    // service and differ in what the second one reports.
    const Case cases[] = {
        {AdsMode::None, {}, false, {}},
        {AdsMode::Finish,
         {"1 loaded", "3 opening", "4 started", "5 rewarded", "6 closed"},
         true,
         {"7 finished"}},
        {AdsMode::Closed, {"1 loaded", "3 opening", "4 closed"}, true, {"7 finished"}},
        {AdsMode::Leave, {"1 loaded", "3 opening", "4 left"}, true, {"7 finished"}},
        {AdsMode::Second, {"1 failed No fill"}, true, {"7 finished"}},
        {AdsMode::Skip, {"1 failed No fill"}, true, {"7 skipped"}},
        {AdsMode::Fail, {"1 failed No fill"}, true, {"7 failed"}},
    };
    for (const Case& c : cases) {
        // A new engine per mode restarts the frame count at 0, which the frame numbers in the
        // table depend on.
        fresh();
        script(AdScript::forMode(c.mode));
        AdListener& a = listener("A");
        a.listenToVideo(video());
        // Frame 0 passes before the load is asked, so the answer comes in frame 1; the show after
        // frame 2 then reports from frame 3, and the second service's show after frame 6 reports
        // in frame 7.
        frames(1);
        video().loadAd(AdRequest{}, "unit");
        frames(2);
        video().show();  // at frame 2; nothing when no video has loaded
        frames(4);
        EXPECT_EQ(ads().second().isReady(), c.secondReady);
        if (ads().second().isReady())
            ads().second().show("Android_Rewarded",
                                {AdResultCallback::of(a, &AdListener::onResult)});
        frames(3);
        std::vector<std::string> expected = c.video;
        expected.insert(expected.end(), c.second.begin(), c.second.end());
        EXPECT_EQ(a.heard, expected) << "mode " << static_cast<int>(c.mode);
    }
}

// Matching is case-sensitive, and a name that is not known gives nullopt rather than a default
// mode.
TEST_F(AdServices, ModesAreKnownByTheirNamesOnly) {
    EXPECT_EQ(adsModeNamed("finish"), AdsMode::Finish);
    EXPECT_EQ(adsModeNamed("skip"), AdsMode::Skip);
    EXPECT_EQ(adsModeNamed("Finish"), std::nullopt);
    EXPECT_EQ(adsModeNamed(""), std::nullopt);
    EXPECT_EQ(adsModeNames(), "none, finish, closed, leave, second, skip, fail");
}

TEST_F(AdServices, ABannerShowsOnceLoadedAndIsReleasedWithItsScene) {
    script(AdScript::forMode(AdsMode::Finish));
    auto banner = ads().first().createBanner("unit", AdSize::Banner, AdPosition::Bottom);
    // No show call follows: a banner appears by itself when its load is answered, here in frame 0.
    banner->loadAd(AdRequest{});
    EXPECT_FALSE(banner->shown());
    frames(1);
    EXPECT_TRUE(banner->shown());
    EXPECT_TRUE(ads().bannerShown());
    test::loadText(e(), kTwoListeners);
    EXPECT_FALSE(banner->shown()) << "its scene has ended";
    EXPECT_FALSE(ads().bannerShown());
    // shown() is a record of what has been displayed and keeps the banner's entry, whereas
    // bannerShown() tells the present state.
    ASSERT_EQ(ads().shown().size(), 1u);
    EXPECT_EQ(ads().shown()[0].kind, "banner");
}

TEST(AdSettings, TheDefaultsNameEveryAdvertisingSetting) {
    const Settings settings = Settings::read(LANESHIFT_SOURCE_DIR "/settings.json");
    const AdIdentifiers ids = AdIdentifiers::from(settings);
    for (const std::string* id :
         {&ids.appId, &ids.interstitialUnit, &ids.bannerUnit, &ids.rewardedUnit, &ids.gameId})
        EXPECT_FALSE(id->empty());
    EXPECT_NE(ids.interstitialUnit, ids.bannerUnit);
    const DemoAdSettings demo = DemoAdSettings::from(settings);
    // Load time and fill rate are pinned to exact values, so changing either default in
    // settings.json fails here; the durations need only be positive.
    EXPECT_EQ(demo.loadSeconds, 1.0);
    EXPECT_EQ(demo.fillRate, 1.0);
    EXPECT_GT(demo.interstitialSeconds, 0.0);
    EXPECT_GT(demo.rewardedSeconds, 0.0);
}

// The demo services on a 60 fps clock, loads of 1 s and videos of 3 s.
class DemoServices : public AdServices {
protected:
    // Borrowed from the engine's advertising, which owns the backend; once fresh() has replaced
    // the engine, useDemo() must run again before this is used.
    DemoAds* demo_ = nullptr;

    void useDemo(double fillRate) {
        auto demo = std::make_unique<DemoAds>(ads(), DemoAdSettings{1.0, fillRate, 2.0, 3.0});
        demo_ = demo.get();
        ads().useBackend(std::move(demo));
    }
    // Loads the video, then shows it with the game stopped.
    void playVideo() {
        useDemo(1.0);
        listener("A").listenToVideo(video());
        video().loadAd(AdRequest{}, "unit");
        frames(60);
        ASSERT_TRUE(video().isLoaded());
        // Stopped after the 60 frames of the load, 0 to 59, so game time stands at 1.0 from here
        // on.
        e().time().setScale(0);
        video().show();
    }
};

// The countdown has to run on unscaled time, as a scale of 0 would freeze it. The 3 s video covers
// frames 60 to 239: after 60 of them 2 s are left, after 180 the overlay is gone, and the reward
// and the closing are reported in the same frame.
TEST_F(DemoServices, ARewardedVideoAtTimeScaleZeroCountsDownAndEnds) {
    playVideo();
    ASSERT_TRUE(demo_->overlay());
    EXPECT_EQ(demo_->overlay()->kind, "rewarded");
    EXPECT_EQ(demo_->overlay()->words, "Advertisement");
    EXPECT_EQ(demo_->overlay()->secondsLeft, 3);
    ASSERT_EQ(demo_->overlay()->buttons.size(), 2u);
    EXPECT_EQ(demo_->overlay()->buttons[0].action, AdButtonAction::Close);
    EXPECT_EQ(demo_->overlay()->buttons[1].action, AdButtonAction::Leave);
    frames(60);
    ASSERT_TRUE(demo_->overlay());
    EXPECT_EQ(demo_->overlay()->secondsLeft, 2);
    frames(120);
    EXPECT_FALSE(demo_->overlay());
    EXPECT_EQ(e().time().gameTime(), 1.0) << "the game stood still throughout";
    EXPECT_EQ(listener("A").heard,
              (std::vector<std::string>{"59 loaded", "60 opening", "60 started", "239 rewarded",
                                        "239 closed"}));
}

// The press comes after frames 60 to 89, so its report falls in frame 90. Either button forfeits
// the reward: the four reports are loaded, opening, started and the button's own.
TEST_F(DemoServices, TheOverlayButtonsEndTheVideoEarly) {
    struct Case {
        std::size_t button;
        std::string report;
    };
    for (const Case& c : {Case{0, "closed"}, Case{1, "left"}}) {
        fresh();
        playVideo();
        frames(30);
        demo_->press(c.button);
        EXPECT_FALSE(demo_->overlay());
        // Runs past frame 239, where the uninterrupted video would have reported its reward and
        // closing, to show that neither comes late.
        frames(200);
        const auto& heard = listener("A").heard;
        ASSERT_EQ(heard.size(), 4u) << c.report;
        EXPECT_EQ(heard.back(), "90 " + c.report) << "at the frame after the press";
    }
}

TEST_F(DemoServices, TheFillRateDecidesWhetherALoadSucceeds) {
    struct Case {
        double fillRate;
        std::string report;
        bool secondReady;
    };
    // The two extremes leave nothing to chance: a rate of 1 fills the load, a rate of 0 refuses it
    // and leaves the second service not ready as well.
    for (const Case& c : {Case{1.0, "59 loaded", true}, Case{0.0, "59 failed No fill", false}}) {
        fresh();
        useDemo(c.fillRate);
        listener("A").listenToVideo(video());
        video().loadAd(AdRequest{}, "unit");
        frames(59);
        EXPECT_TRUE(listener("A").heard.empty()) << "a load takes its second";
        frames(1);
        EXPECT_EQ(listener("A").heard, std::vector<std::string>{c.report});
        EXPECT_EQ(ads().second().isReady(), c.secondReady);
    }
}

// The interstitial loads in frames 0 to 59 and stays for 2 s, frames 60 to 179, then closes
// without a press. For the second service the press follows frames 180 to 189, so the skip is
// reported in frame 190.
TEST_F(DemoServices, AnInterstitialClosesByItselfAndTheSecondServiceReportsItsOutcome) {
    useDemo(1.0);
    AdListener& a = listener("A");
    auto ad = ads().first().createInterstitial("unit");
    ad->onAdClosed.attach(AdEventHandler::of(a, &AdListener::onClosed));
    ad->loadAd(AdRequest{});
    frames(60);
    ad->show();
    ASSERT_TRUE(demo_->overlay());
    EXPECT_EQ(demo_->overlay()->buttons.size(), 1u) << "only a close button";
    frames(120);
    EXPECT_FALSE(demo_->overlay());
    EXPECT_EQ(a.heard, std::vector<std::string>{"179 closed"});

    ads().second().show("Android_Rewarded", {AdResultCallback::of(a, &AdListener::onResult)});
    frames(10);
    demo_->press(0);
    frames(1);
    EXPECT_EQ(a.heard.back(), "190 skipped") << "closed before its end";
}

}  // namespace
}  // namespace laneshift
