// The executable's `--ads` modes and the report's `ads` and `adCalls`, on the small run scene:
// a crash, the continue, the reload with the carried score, the second crash and the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/LaneshiftProcess.hpp"

namespace laneshift {
namespace {

using nlohmann::json;

class AdsHeadless : public test::LaneshiftProcess {
protected:
    // With identifiers of its own, crashes at frame 60, presses the continue button at 90, crashes
    // again at 200.
    test::Outcome playRun(const std::string& mode, int frames) {
        // One event per line of the raw string. The copied obstacle is what causes the crash, and
        // the sound follows slightly later: the copies at 60 and 200 are heard at 61 and 202.
        write("crash.jsonl",
              R"({"frame": 60, "copy": "Templates/Obstacle", "position": [-0.177, 0.3, 0.4]}
{"frame": 90, "call": "Triggers.resumeByAd"}
{"frame": 200, "copy": "Templates/Obstacle", "position": [-0.177, 0.3, 0.4]}
)");
        write("ids.json", R"({"adAppId": "app", "adInterstitialUnit": "interstitial",
            "adBannerUnit": "banner", "adRewardedUnit": "rewarded", "adGameId": "game"})");
        // The snapshot at frame 96 falls after the continue pressed at 90 and well before the
        // second obstacle at 200, so with "finish" it shows the reloaded scene.
        return run({"--headless", "--settings", "ids.json", "--scene", "1", "--catalogue",
                    LANESHIFT_SOURCE_DIR "/tests/run/fixtures/catalogue.json", "--frames",
                    std::to_string(frames), "--input", "crash.jsonl", "--ads", mode, "--report",
                    "--report-at", "96"});
    }
    // Returns a reference into the report, which must outlive it. Without a Triggers entry the
    // test is marked failed and a static null value is returned, so the reference itself stays
    // valid.
    static const json& triggers(const json& report) {
        for (const json& behaviour : report["behaviours"])
            if (behaviour["type"] == "Triggers") return behaviour["fields"];
        static const json none;
        ADD_FAILURE() << "no Triggers in the report";
        return none;
    }
    static std::vector<int> crashFrames(const json& report) {
        std::vector<int> out;
        for (const json& sound : report["sounds"])
            if (sound["clip"] == "crash") out.push_back(sound["frame"]);
        return out;
    }
};

TEST_F(AdsHeadless, WithFinishTheCrashedRunContinuesFromItsScoreUntilItsSecondCrash) {
    const test::Outcome outcome = playRun("finish", 400);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const json report = outcome.report();
    EXPECT_EQ(crashFrames(report), (std::vector<int>{61, 202}));
    EXPECT_EQ(
        report["ads"][1],
        (json{{"frame", 90}, {"service", 1}, {"kind", "rewarded"}, {"placement", "rewarded"}}));
    EXPECT_EQ(report["sceneLoads"], json::array({1, 1}));
    const json& reloaded = report["snapshots"][0];
    const int carried = reloaded["statics"]["Triggers.score"];
    EXPECT_GT(carried, 0);
    // The count goes on from the carried score rather than from zero, so a few frames later it is
    // at least that score.
    EXPECT_GE(reloaded["statics"]["MovePlayer.cnt"], carried);
    EXPECT_FALSE(triggers(reloaded)["resumePanel"]["active"]);
    EXPECT_TRUE(triggers(report)["restartPanel"]["active"]) << "the end of the continued run";
    EXPECT_EQ(report["timeScale"], 0);
    // The score carried over at frame 96 is gone once the second crash has ended the run.
    EXPECT_EQ(report["statics"]["Triggers.score"], 0);
    EXPECT_EQ(report["log"][1], "HandleRewardBasedVideoOpened event received");
    const json& calls = report["adCalls"];
    EXPECT_EQ(
        calls[0],
        (json{{"frame", 0}, {"service", 1}, {"op", "init"}, {"kind", "app"}, {"unit", "app"}}));
    // Searched for rather than indexed, so the place of the second service's initialisation in the
    // list is left open.
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const json& call) {
        return call["service"] == 2 && call["op"] == "init" && call["unit"] == "game" &&
               call["testMode"] == false;
    }));
}

// The press at 90 finds no ad and the scene is not reloaded. The run gets 700 frames instead of
// 400, enough for the countdown to expire and leave the restart panel up with the resume panel
// hidden.
TEST_F(AdsHeadless, WithNoneTheContinueButtonDoesNothingAndTheCountdownEndsTheRun) {
    const test::Outcome outcome = playRun("none", 700);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const json report = outcome.report();
    EXPECT_EQ(report["ads"], json::array());
    EXPECT_EQ(report["sceneLoads"], json::array({1}));
    EXPECT_TRUE(triggers(report)["restartPanel"]["active"]);
    EXPECT_FALSE(triggers(report)["resumePanel"]["active"]);
    EXPECT_EQ(report["statics"]["Triggers.addCnt"], 3);
}

// Mode names are case-sensitive, so the capital letter is enough for a refusal: a failing exit
// status and an error text that lists the accepted names.
TEST_F(AdsHeadless, AnUnknownModeIsRefusedWithTheModesThereAre) {
    const test::Outcome outcome = run({"--headless", "--frames", "1", "--ads", "Finish"});
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(
        outcome.err.find("\"Finish\" is not one of none, finish, closed, leave, second, skip, "
                         "fail"),
        std::string::npos)
        << outcome.err;
}

}  // namespace
}  // namespace laneshift
