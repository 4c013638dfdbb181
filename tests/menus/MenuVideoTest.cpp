// The menu's coin video on the second advertising service, answered by the scripted services.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/ScriptedAds.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// Presses the menu's coin video button against a scripted ad service, then checks the stored
// balance, the reward sounds, the ad calls and the log. A case launches the menu with chosen
// prefs, installs the script through answer(), presses, and runs a few frames so the scripted
// outcome is in before anything is read. The counting helpers scan whole recorded lists, so the
// expected counts hold only if each launch begins with empty ones.
class MenuVideoTest : public test::SceneTest {
protected:
    void SetUp() override { launch(); }
    void answer(AdsMode mode) {
        e().ads().useBackend(std::make_unique<ScriptedAds>(e().ads(), AdScript::forMode(mode)));
    }
    int rewardSounds() {
        const auto& sounds = e().playback().sounds();
        return static_cast<int>(std::count_if(
            sounds.begin(), sounds.end(), [](const auto& s) { return s.clip == "reward.wav"; }));
    }
    // Filtering on service 2 makes a show sent to the other service fail the case instead of
    // passing unnoticed.
    long shows() {
        const auto& calls = e().ads().calls();
        return std::count_if(calls.begin(), calls.end(), [](const AdCall& call) {
            return call.service == 2 && call.op == "show";
        });
    }
};

TEST_F(MenuVideoTest, AFinishedVideoPaysTwentyCoinsAndSkippedOrUnreadyOnesNothing) {
    struct Case {
        const char* what;
        AdsMode mode;
        int videos;
        int balance;
        long shown;
        const char* logged;
    };
    // Each case starts from 35 coins, so one finished video gives 55 and two give 75. A failed
    // video is still expected to have been shown once, while an unready one must produce no show
    // call.
    const Case cases[] = {
        {"finished", AdsMode::Second, 1, 55, 1, nullptr},
        {"two finished", AdsMode::Second, 2, 75, 2, nullptr},
        {"skipped", AdsMode::Skip, 1, 35, 1, "skipped"},
        {"failed", AdsMode::Fail, 1, 35, 1, nullptr},
        {"not ready", AdsMode::None, 1, 35, 0, nullptr},
    };
    for (const Case& c : cases) {
        // 2 leaves the menu's sound switch as it is, yet is not 0: a reward sound that tested
        // "muted" would stay silent.
        launch({{"money", 35}, {"muted", 2}});
        answer(c.mode);
        for (int i = 0; i < c.videos; ++i) {
            press("UI/CoinVideo");
            frames(5);
        }
        const std::string what = c.what;
        EXPECT_EQ(pref("money"), c.balance) << what;
        EXPECT_EQ(shows(), c.shown) << what;
        // The sound count is derived from the payout: (75 - 35) / 20 = 2 sounds for two videos,
        // and 0 when the balance stays at 35.
        EXPECT_EQ(rewardSounds(), (c.balance - 35) / 20) << what << ", whatever muted says";
        const auto& log = e().log().lines();
        EXPECT_EQ(std::count(log.begin(), log.end(), "skipped"), c.logged ? 1 : 0) << what;
        EXPECT_EQ(e().time().scale(), 1.0f) << "the menu does not pause for the video";
    }
}

TEST_F(MenuVideoTest, AVideoHoldsTheBalanceAtTheLargestValueInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    // A reward of 20 lands exactly on the maximum from kMax - 20, passes it by one from kMax - 19,
    // and by the full 20 from kMax.
    for (const int balance : {kMax - 20, kMax - 19, kMax}) {
        launch({{"money", balance}, {"muted", 1}});
        answer(AdsMode::Second);
        press("UI/CoinVideo");
        frames(5);
        EXPECT_EQ(pref("money"), kMax) << balance;
    }
}

TEST_F(MenuVideoTest, EveryMenuStartStartsTheSecondServiceWithTheGameOfTheSettings) {
    AdIdentifiers identifiers;
    identifiers.gameId = "game-7";
    e().ads().setIdentifiers(identifiers);
    visit(0);
    std::vector<std::string> games;
    for (const AdCall& call : e().ads().calls())
        if (call.op == "init" && call.service == 2) {
            games.push_back(call.unit);
            EXPECT_EQ(call.testMode, false);
        }
    // The launch in SetUp makes the first entry, before the identifiers were set, and visit(0)
    // makes the second. An extra or missing init call fails the comparison too.
    EXPECT_EQ(games, (std::vector<std::string>{"", "game-7"}));
}

}  // namespace
}  // namespace laneshift
