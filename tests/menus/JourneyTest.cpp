// A new player's journeys on the real scene files, played by the real executable headless: the
// menu, the base map, a crash, the continue offer running out, the end panel, and back to the
// menu with the record and the coins kept; the tutorial's four swipes and back to the menu;
// recorded, then replayed to the same report.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/LaneshiftProcess.hpp"

namespace laneshift {
namespace {

class JourneyTest : public test::LaneshiftProcess {
protected:
    void SetUp() override {
        LaneshiftProcess::SetUp();
        std::filesystem::copy(LANESHIFT_SOURCE_DIR "/scenes", dir / "scenes",
                              std::filesystem::copy_options::recursive);
        // The player answers the tutorial question, plays the base map, takes a coin and runs
        // into a stack of crates in the middle lane, lets the continue offer run out, and goes
        // back to the menu from the end panel.
        write("journey.jsonl",
              R"({"frame": 2, "press": "UI/StartQuestion/Box/No"}
{"frame": 5, "press": "UI/Play"}
{"frame": 20, "copy": "Templates/Coin", "position": [-0.177, 0.5, 10]}
{"frame": 60, "copy": "Templates/Crates", "position": [-0.177, 1.35, 10]}
{"frame": 700, "press": "UI/RestartPanel/MenuButton"}
)");
    }

    static nlohmann::json field(const nlohmann::json& report, const std::string& type,
                                const std::string& name) {
        for (const auto& behaviour : report["behaviours"])
            if (behaviour["type"] == type) return behaviour["fields"][name];
        return nullptr;
    }
    static bool shown(const nlohmann::json& report, const std::string& field) {
        return JourneyTest::field(report, "Triggers", field)["active"].get<bool>();
    }
    // Runs `args`, then replays the recording of that run: the same report, wall time aside.
    nlohmann::json runAndReplay(std::vector<std::string> args) {
        std::vector<std::string> recording = args;
        recording.insert(recording.end(),
                         {"--input", "journey.jsonl", "--record", "recorded.jsonl"});
        const test::Outcome out = run(recording);
        EXPECT_EQ(out.status, 0) << out.err;
        args.insert(args.end(), {"--input", "recorded.jsonl"});
        const test::Outcome replay = run(args);
        EXPECT_EQ(replay.status, 0) << replay.err;
        auto first = out.report(), again = replay.report();
        for (auto* played : {&first, &again}) {
            played->erase("wallSeconds");
            for (auto& snapshot : (*played)["snapshots"]) snapshot.erase("wallSeconds");
        }
        EXPECT_EQ(again, first);
        return first;
    }
};

TEST_F(JourneyTest, AFirstRunEndsBackInTheMenuWithItsRecordAndCoins) {
    const auto report = runAndReplay(
        {"--headless", "--frames", "720", "--report", "--report-at", "300", "--report-at", "680"});
    EXPECT_EQ(report["skipped"], nlohmann::json::array());
    EXPECT_EQ(report["sceneLoads"], (nlohmann::json{0, 1, 0}));

    const auto& offer = report["snapshots"][0];
    EXPECT_EQ(offer["scene"], 1);
    EXPECT_TRUE(shown(offer, "resumePanel")) << "the continue offer after the crash";
    EXPECT_EQ(offer["timeScale"], 1.0);
    const auto& ended = report["snapshots"][1];
    EXPECT_TRUE(shown(ended, "restartPanel")) << "the end panel once the offer ran out";
    EXPECT_FALSE(shown(ended, "resumePanel"));
    EXPECT_EQ(ended["timeScale"], 0.0);

    const int record = report["statics"]["MovePlayer.cnt"];
    EXPECT_GT(record, 0);
    EXPECT_EQ(report["prefs"]["hi0"], record) << "the crash stored the run's score";
    // The coin placed in the cube's lane, and any the crashed cube still takes during the offer.
    int coins = 0;
    for (const auto& sound : report["sounds"]) coins += sound["clip"] == "coin.wav";
    EXPECT_GE(coins, 1);
    EXPECT_EQ(report["prefs"]["money"], 5 * coins);
    EXPECT_EQ(field(report, "Menu", "hiText")["text"], "HI " + std::to_string(record));
    EXPECT_EQ(field(report, "Menu", "money")["text"], std::to_string(5 * coins));
    EXPECT_EQ(report["timeScale"], 1.0);
}

// The player says yes, opens the tutorial from its introduction, makes the four swipes in the
// middle of the screen, and is back in the menu 2 s after the last.
TEST_F(JourneyTest, ANewPlayerLearnsTheFourSwipesAndIsBackInTheMenu) {
    write("journey.jsonl", R"({"frame": 2, "press": "UI/StartQuestion/Box/Yes"}
{"frame": 4, "press": "UI/StudyPanel/Box/Start"}
{"frame": 30, "pointer": "down", "x": 540, "y": 800}
{"frame": 33, "pointer": "up", "x": 700, "y": 800}
{"frame": 60, "pointer": "down", "x": 540, "y": 800}
{"frame": 63, "pointer": "up", "x": 380, "y": 800}
{"frame": 90, "pointer": "down", "x": 540, "y": 800}
{"frame": 93, "pointer": "up", "x": 540, "y": 1000}
{"frame": 190, "pointer": "down", "x": 540, "y": 800}
{"frame": 193, "pointer": "up", "x": 540, "y": 600}
)");
    const std::vector<std::string> at = {"20", "40", "70", "100", "200", "312"};
    std::vector<std::string> args = {"--headless", "--frames", "330", "--report"};
    for (const auto& frame : at) args.insert(args.end(), {"--report-at", frame});
    const auto report = runAndReplay(args);
    EXPECT_EQ(report["skipped"], nlohmann::json::array());
    EXPECT_EQ(report["sceneLoads"], (nlohmann::json{0, 13, 0}));
    const auto& snapshots = report["snapshots"];
    for (int step = 0; step <= 4; ++step) {
        const auto& snapshot = snapshots[step];
        EXPECT_EQ(snapshot["scene"], 13) << "at frame " << at[step];
        EXPECT_EQ(snapshot["prefs"].value("currentStudy", 0), step) << "at frame " << at[step];
        const auto hints = field(snapshot, "HowToPlay", "highlights");
        for (int hint = 0; hint <= 4; ++hint)
            EXPECT_EQ(hints[hint]["active"], hint == step)
                << "hint " << hint << " at frame " << at[step];
    }
    EXPECT_EQ(snapshots[4]["animators"]["Player"]["down"], true) << "the slide";
    EXPECT_EQ(snapshots[5]["scene"], 13) << "still the tutorial 2 s after the last step";
    EXPECT_EQ(report["scene"], 0);
    EXPECT_EQ(report["prefs"]["currentStudy"], 4);
    EXPECT_EQ(report["prefs"]["studied"], 1);
}

TEST_F(JourneyTest, TheRatingPromptOpensTheStorePageOfTheSettings) {
    write("rate.jsonl", R"({"frame": 2, "press": "UI/StartQuestion/Box/No"}
{"frame": 4, "call": "Menu.openScene", "arg": 0}
{"frame": 9, "call": "Menu.openScene", "arg": 0}
{"frame": 15, "press": "UI/RateUs/Rate"}
)");
    const test::Outcome out =
        run({"--headless", "--frames", "20", "--input", "rate.jsonl", "--report"});
    ASSERT_EQ(out.status, 0) << out.err;
    const auto report = out.report();
    const auto settings = nlohmann::json::parse(read("settings.json"), nullptr, true, true);
    EXPECT_EQ(report["opened"], nlohmann::json::array({settings["storePageUrl"]}));
    EXPECT_EQ(report["prefs"]["rated"], 1);
    EXPECT_EQ(report["skipped"], nlohmann::json::array());
}

}  // namespace
}  // namespace laneshift
