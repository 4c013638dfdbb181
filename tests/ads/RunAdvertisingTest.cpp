// The run's advertising on the small run scene, against the scripted services: the interstitial
// at the end of runs, the continue granted by a rewarded video, and reports that come late.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Animator.hpp"
#include "platform/Engine.hpp"
#include "platform/Image.hpp"
#include "platform/Object.hpp"
#include "platform/ScriptedAds.hpp"
#include "run/MovePlayer.hpp"
#include "run/Triggers.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// The tests compare these texts with whole log lines, so a change of wording in the handlers has
// to be repeated here.
const char* const kOpened = "HandleRewardBasedVideoOpened event received";
const char* const kStarted = "HandleRewardBasedVideoStarted event received";
const char* const kSkippedToEnd = "The ad was skipped before reaching the end.";
const char* const kLeft = "HandleRewardBasedVideoLeftApplication event received";

// Every test begins with start(), which sets up engine, scripted services and scene; the helpers
// then drive the run by calling Triggers directly, and the tests read the result from statics,
// panels, the log and the record of advertising calls.
class RunAds : public test::SceneTest {
protected:
    // A fresh process whose advertising answers as `script` says, one frame into the run scene.
    void start(AdScript script, AdIdentifiers identifiers = {}) {
        // The backend and the identifiers go in before startScene(), because starting the run
        // scene already initialises the services and requests advertisements with those
        // identifiers.
        freshEngine();
        e().ads().useBackend(std::make_unique<ScriptedAds>(e().ads(), std::move(script)));
        e().ads().setIdentifiers(std::move(identifiers));
        startScene(1, test::kRunCatalogue);
    }
    void start(AdsMode mode) { start(AdScript::forMode(mode)); }
    // Looked up on each call: a reload brings a new Player, so a reference kept across frames(...)
    // could point into the scene that was left.
    Triggers& triggers() { return *find("Player").get<Triggers>(); }

    // The first load counts too: {1} means that the run scene was never reloaded, {1, 1} that it
    // was reloaded once.
    std::vector<int> loads() { return e().scenes().history(); }
    const std::vector<std::string>& log() { return e().log().lines(); }
    bool logged(const std::string& line) {
        return std::count(log().begin(), log().end(), line) > 0;
    }

    // An obstacle placed on the cube: the crash comes in the next frames.
    void crash() {
        find("Templates/Obstacle").copy({-0.177f, 0.3f, 0.4f}, Quat{1, 0, 0, 0});
        frames(2);
        // A failed ASSERT returns from this helper only; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(find("Player").get<Animator>()->getBool("die"));
    }
    // Runs for a second, crashes into the continue offer and presses the continue button.
    void crashAndContinue() {
        // The second of running lifts the counter above zero, so a score carried over by a
        // continue can be told from a fresh one.
        frames(60);
        crash();
        ASSERT_TRUE(shown("UI/ResumePanel"));
        triggers().resumeByAd();
    }
    // The interstitials shown so far, as "service placement".
    std::vector<std::string> interstitials() {
        std::vector<std::string> out;
        // The record keeps the order of showing, so back() of the result is the latest
        // interstitial.
        for (const AdShown& ad : e().ads().shown())
            if (ad.kind == "interstitial")
                out.push_back(std::to_string(ad.service) + " " + ad.placement);
        return out;
    }
};

// The count is static and outlives a single run. It stands at 2 in a fresh process and at 3 after
// one end, and the next end shows the interstitial, which gives ends 2, 5 and 8. Each case needs
// the reset done by start(), or its ends would be shifted by those of the case before.
TEST_F(RunAds, TheSecondEndOfARunShowsAnInterstitialThenEveryThird) {
    struct Case {
        AdsMode mode;
        std::string shown;  // what each rule firing shows
    };
    for (const Case& c :
         {Case{AdsMode::Finish, "1 interstitial-unit"},
          Case{AdsMode::Second, "2 Android_Interstitial"}, Case{AdsMode::None, ""}}) {
        AdIdentifiers identifiers;
        identifiers.interstitialUnit = "interstitial-unit";
        start(AdScript::forMode(c.mode), identifiers);
        std::vector<int> endsWithOne;
        for (int end = 1; end <= 8; ++end) {
            // Gives the requests made at the start of the scene some frames in which to be
            // answered before the run ends.
            frames(3);
            // The record grows over the whole case, so only the difference across restart() tells
            // whether this very end showed something.
            const auto before = interstitials().size();
            triggers().restart();
            EXPECT_TRUE(shown("UI/RestartPanel")) << "the end panel is shown either way";
            if (interstitials().size() > before) {
                endsWithOne.push_back(end);
                EXPECT_EQ(interstitials().back(), c.shown);
            }
            triggers().restartFunction();
            frames(2);
        }
        // With no advertisement available nothing may be shown at any end, yet the end panel above
        // is still expected.
        const std::vector<int> expected =
            c.mode == AdsMode::None ? std::vector<int>{} : std::vector<int>{2, 5, 8};
        EXPECT_EQ(endsWithOne, expected) << c.shown;
    }
}

TEST_F(RunAds, AnEndOfRunThatAGrantedContinueBlocksDoesNotCount) {
    start(AdsMode::Finish);
    // Set by hand in place of a granted video; restart() must then leave before it counts or shows
    // the panel, so the count keeps its starting value of 2.
    Triggers::resumed = true;
    triggers().restart();
    EXPECT_EQ(Triggers::addCnt, 2);
    EXPECT_FALSE(shown("UI/RestartPanel"));
}

// Either of two reports can grant the continue, rewarded or closed, so the cases vary which come
// and how far apart. Whichever grants first must detach the handlers, or the other would grant
// again.
TEST_F(RunAds, ARewardedVideoGrantsTheContinueOnceWhateverComesBetweenItsReports) {
    struct Case {
        const char* what;
        AdsMode mode;
        int framesBetween;
    };
    // With a gap of 5 frames the reloaded scene is already running when the closed report arrives;
    // with 1 frame the reports come close together. The last case has a video closed early, which
    // must pass the same checks.
    for (const Case& c : {Case{"rewarded then closed", AdsMode::Finish, 1},
                          Case{"the reload completes between the two", AdsMode::Finish, 5},
                          Case{"closed before its end", AdsMode::Closed, 1}}) {
        AdScript script = AdScript::forMode(c.mode);
        script.framesBetween = c.framesBetween;
        start(script);
        crashAndContinue();
        // Read before the grant, as this is the count that the next run has to take over.
        const int counted = MovePlayer::cnt;
        EXPECT_EQ(e().time().scale(), 0) << c.what << ": the game stands still for the video";
        // Steps one frame at a time and stops on the frame of the grant, because the flag is
        // lowered again once the new run has started. The limit of 20 keeps a missing grant from
        // looping for ever.
        for (int wait = 0; !Triggers::resumed && wait < 20; ++wait) frames(1);
        ASSERT_TRUE(Triggers::resumed) << c.what;
        EXPECT_EQ(e().ads().first().rewardBasedVideo().onAdClosed.attached(), 0u)
            << c.what << ": the other report no longer reaches this run";
        frames(40);
        EXPECT_EQ(loads(), (std::vector<int>{1, 1})) << c.what;
        EXPECT_EQ(Triggers::score, counted) << c.what;
        EXPECT_GE(MovePlayer::cnt, counted) << c.what << ": the new run starts from it";
        // The new run has been counting during the 40 frames, so a small rise is allowed: with 20
        // counted before, 20 to 29 pass, while a restart from zero or a doubled score fails.
        EXPECT_LT(MovePlayer::cnt, counted + 10) << c.what;
        EXPECT_FALSE(Triggers::resumed) << c.what;
        EXPECT_EQ(e().time().scale(), 1) << c.what;
        EXPECT_FALSE(shown("UI/ResumePanel")) << c.what;
        // Exactly one opening is logged, which shows that the report did not reach handlers of
        // both scenes.
        EXPECT_EQ(std::count(log().begin(), log().end(), kOpened), 1) << c.what;
    }
}

TEST_F(RunAds, LeavingTheAppDuringTheVideoEndsTheRunWithoutAContinue) {
    start(AdsMode::Leave);
    crashAndContinue();
    frames(5);
    EXPECT_EQ(loads(), std::vector<int>{1});
    EXPECT_TRUE(shown("UI/RestartPanel"));
    EXPECT_EQ(e().time().scale(), 0);
    EXPECT_FALSE(Triggers::resumed);
    EXPECT_EQ(Triggers::score, 0);
    // Guards the access to the last but one line below.
    ASSERT_GE(log().size(), 2u);
    // The order matters: the skipped message is written first and the report of leaving closes the
    // log.
    EXPECT_EQ(log()[log().size() - 2], kSkippedToEnd);
    EXPECT_EQ(log().back(), kLeft);
    // Ten seconds of frames at time scale 0. The count of 3 is the starting 2 plus the one end; a
    // countdown still running under the end panel would have ended the run again and moved it on.
    frames(600);
    EXPECT_EQ(Triggers::addCnt, 3) << "the frozen countdown ends no second run";
}

// Unlike the first service's video, this one does not freeze the game, so the countdown of the
// offer goes on beneath it. Only a finished video grants; after a skipped or failed one the player
// is back at the same offer.
TEST_F(RunAds, TheSecondServicesRewardedPlacementGrantsOnlyWhenFinished) {
    struct Case {
        AdsMode mode;
        bool granted;
        bool skippedLogged;
    };
    for (const Case& c : {Case{AdsMode::Second, true, false}, Case{AdsMode::Skip, false, true},
                          Case{AdsMode::Fail, false, false}}) {
        start(c.mode);
        crashAndContinue();
        EXPECT_EQ(e().time().scale(), 1) << "the game runs on under the second service's video";
        // Taken right after the press, to show later that the countdown moved on while the video
        // was up.
        const float fill = find("UI/ResumePanel/Loading").get<Image>()->fillAmount;
        frames(10);
        EXPECT_EQ(logged("skipped"), c.skippedLogged);
        // A grant reloads the scene and takes the offer with it, so the checks on the remaining
        // offer apply to the other two cases only.
        if (c.granted) {
            EXPECT_EQ(loads(), (std::vector<int>{1, 1}));
            EXPECT_GT(Triggers::score, 0);
            continue;
        }
        EXPECT_EQ(loads(), std::vector<int>{1});
        EXPECT_TRUE(shown("UI/ResumePanel")) << "the offer stays";
        EXPECT_GT(find("UI/ResumePanel/Loading").get<Image>()->fillAmount, fill)
            << "and its countdown runs on";
        triggers().resumeByAd();
        // One showing from crashAndContinue() and one from this second press.
        ASSERT_EQ(e().ads().shown().size(), 2u) << "the button can be pressed again";
        EXPECT_EQ(e().ads().shown().back().placement, "Android_Rewarded");
    }
}

TEST_F(RunAds, WithNoAdvertisementTheButtonDoesNothingAndTheCountdownEndsTheRun) {
    start(AdsMode::None);
    crashAndContinue();
    EXPECT_EQ(e().time().scale(), 1);
    EXPECT_TRUE(e().ads().shown().empty());
    int offer = 0;
    // The limit turns a countdown that never runs out into a failed check instead of a hanging
    // test.
    while (shown("UI/ResumePanel") && offer < 1000) {
        frames(1);
        ++offer;
    }
    EXPECT_LT(offer, 1000);
    EXPECT_TRUE(shown("UI/RestartPanel"));
    EXPECT_EQ(loads(), std::vector<int>{1});
}

// The video outlives the scene that asked for it, so its later reports arrive when the Triggers
// object that attached the handlers is gone. They must neither grant a continue nor reload
// whichever scene is now current.
TEST_F(RunAds, AReportThatComesAfterItsSceneWasLeftActsOnNothing) {
    struct Case {
        const char* what;
        int scene;  // left for this scene while the video plays
    };
    for (const Case& c : {Case{"the menu", 0}, Case{"the same run scene", 1}}) {
        AdScript script = AdScript::forMode(AdsMode::Finish);
        // A gap of 30 frames leaves room to change scene after the opening and before the started
        // report.
        script.framesBetween = 30;
        start(script);
        crashAndContinue();
        triggers().openScene(c.scene);
        // Five gaps of 30 frames, enough for the remaining reports to come due.
        frames(150);
        // For scene 1 the expected {1, 1} is the load asked for by openScene() itself; a late
        // grant would add a third entry.
        EXPECT_EQ(loads(), (std::vector<int>{1, c.scene})) << c.what << ": no second reload";
        EXPECT_TRUE(logged(kOpened)) << c.what << ": opening came while the scene was there";
        EXPECT_FALSE(logged(kStarted)) << c.what;
        EXPECT_FALSE(Triggers::resumed) << c.what;
        EXPECT_EQ(Triggers::score, 0) << c.what << ": no continue granted";
        const auto& calls = e().ads().calls();
        EXPECT_TRUE(std::any_of(
            calls.begin(), calls.end(),
            [](const AdCall& call) { return call.op == "destroy" && call.kind == "interstitial"; }))
            << c.what << ": the left scene's interstitial was destroyed";
    }
}

// A run that began from a continue must not offer another one, even though a video is ready.
TEST_F(RunAds, AfterAContinueTheNewSceneRequestsAVideoButMakesNoOffer) {
    start(AdsMode::Finish);
    crashAndContinue();
    frames(10);
    ASSERT_EQ(loads(), (std::vector<int>{1, 1}));
    EXPECT_TRUE(triggers().rewardBasedVideo->isLoaded()) << "a new video was requested";
    crash();
    EXPECT_FALSE(shown("UI/ResumePanel"));
    // The end panel follows the crash after a delay; 61 frames is just over a second.
    frames(61);
    EXPECT_TRUE(shown("UI/RestartPanel"));
    // The carried score is used up by the one continue and must not leak into the run after it.
    EXPECT_EQ(Triggers::score, 0);
}

TEST_F(RunAds, StartUpCallsTheServicesInOrderWithTheIdentifierSettings) {
    start(AdScript::forMode(AdsMode::Finish),
          AdIdentifiers{"app", "interstitial", "banner", "rewarded", "game"});
    std::vector<std::string> calls;
    // Each call becomes one line of service, operation, kind and then event or unit, with the mode
    // added only where the call carries one. The first, for example, reads "1 init app app".
    for (const AdCall& call : e().ads().calls())
        calls.push_back(std::to_string(call.service) + " " + call.op + " " + call.kind + " " +
                        (call.event.empty() ? call.unit : call.event) +
                        (call.testMode ? (*call.testMode ? " test" : " live") : ""));
    // The whole sequence is compared, so a changed order fails as well as a missing call. The
    // rewarded handlers are attached before the load, so that no report of it can come before
    // someone listens.
    const std::vector<std::string> expected = {
        "1 init app app",
        "1 load interstitial interstitial",
        "1 attach interstitial loaded",
        "1 attach interstitial opening",
        "1 attach interstitial closed",
        "1 attach rewarded loaded",
        "1 attach rewarded failedToLoad",
        "1 attach rewarded opening",
        "1 attach rewarded started",
        "1 attach rewarded rewarded",
        "1 attach rewarded closed",
        "1 attach rewarded leavingApplication",
        "1 load rewarded rewarded",
        "1 load banner banner",
        "2 init game game live",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(triggers().banner->shown()) << "loaded by the first frame";
}

TEST_F(RunAds, TheOperationsNoButtonCallsWorkWhenASceneBindsThem) {
    start(AdsMode::Finish);
    // Lets the requested advertisements load, since the show operations below need something to
    // show.
    frames(2);
    triggers().DestroyBanner();
    EXPECT_FALSE(triggers().banner->shown());
    triggers().DestroyIntersitional();
    EXPECT_FALSE(triggers().showIntersitionalAd());
    triggers().Clickonrewardshow();
    EXPECT_EQ(e().time().scale(), 0) << "a loaded video plays with the game frozen";
    frames(5);
    EXPECT_EQ(loads(), (std::vector<int>{1, 1})) << "and grants the continue";
    // The grant has reloaded the scene; the new Triggers gets frames to start before it is called.
    frames(2);
    triggers().Clickonrewardreqest();
    // The request is recorded at once, so the last call is the one just made and no frame is run
    // in between.
    const AdCall& last = e().ads().calls().back();
    EXPECT_EQ(last.op + " " + last.kind, "load rewarded");
}

}  // namespace
}  // namespace laneshift
