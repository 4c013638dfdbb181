// A player's journey through the shop and the settings, played by the real executable headless:
// coins from a run buy a skin, the skin is chosen and worn in the next run, sound is muted and
// the run after is silent, then progress is erased and the menu comes back fresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/LaneshiftProcess.hpp"

namespace laneshift {
namespace {

class ShopJourneyTest : public test::LaneshiftProcess {
protected:
    void SetUp() override {
        LaneshiftProcess::SetUp();
        std::filesystem::copy(LANESHIFT_SOURCE_DIR "/scenes", dir / "scenes",
                              std::filesystem::copy_options::recursive);
        // Four rows of five coins in the cube's lane pay 100; the cube leaves by the pause
        // panel, buys Mint (100), chooses Classic and Mint again, answers the rating prompt of
        // the third menu start, runs wearing Mint, mutes, runs into crates, erases its progress.
        write("journey.jsonl", R"({"frame": 2, "press": "UI/StartQuestion/Box/No"}
{"frame": 5, "press": "UI/Play"}
{"frame": 20, "copy": "Templates/CoinRow", "position": [-0.177, 0.5, 12]}
{"frame": 55, "copy": "Templates/CoinRow", "position": [-0.177, 0.5, 12]}
{"frame": 90, "copy": "Templates/CoinRow", "position": [-0.177, 0.5, 12]}
{"frame": 125, "copy": "Templates/CoinRow", "position": [-0.177, 0.5, 12]}
{"frame": 195, "press": "UI/Hud/PauseButton"}
{"frame": 197, "press": "UI/PausePanel/MenuButton"}
{"frame": 205, "press": "UI/Shop"}
{"frame": 215, "press": "UI/Cards/Card1/Buy"}
{"frame": 220, "press": "UI/Cards/Card0"}
{"frame": 225, "press": "UI/Cards/Card1"}
{"frame": 230, "press": "UI/TopBar/Back"}
{"frame": 237, "press": "UI/RateUs/Later"}
{"frame": 240, "press": "UI/Play"}
{"frame": 300, "press": "UI/Hud/PauseButton"}
{"frame": 302, "press": "UI/PausePanel/MenuButton"}
{"frame": 310, "press": "UI/Settings"}
{"frame": 320, "press": "UI/Sound/On"}
{"frame": 325, "press": "UI/TopBar/Back"}
{"frame": 330, "press": "UI/Play"}
{"frame": 340, "copy": "Templates/CoinRow", "position": [-0.177, 0.5, 12]}
{"frame": 410, "copy": "Templates/Crates", "position": [-0.177, 1.35, 10]}
{"frame": 470, "press": "UI/ResumePanel/SkipButton"}
{"frame": 480, "press": "UI/RestartPanel/MenuButton"}
{"frame": 490, "press": "UI/Settings"}
{"frame": 500, "press": "UI/Progress/Erase"}
{"frame": 505, "press": "UI/EraseQuestion/Box/Yes"}
{"frame": 510, "press": "UI/TopBar/Back"}
)");
    }

    static const nlohmann::json* behaviour(const nlohmann::json& report, const std::string& type) {
        for (const auto& b : report["behaviours"])
            if (b["type"] == type) return &b;
        return nullptr;
    }
    static int sounds(const nlohmann::json& report, int from, int to) {
        int count = 0;
        for (const auto& sound : report["sounds"])
            count += sound["frame"] >= from && sound["frame"] < to;
        return count;
    }
};

TEST_F(ShopJourneyTest, ABoughtSkinIsWornThenMuteSilencesARunAndEraseStartsAfresh) {
    const test::Outcome out =
        run({"--headless", "--frames", "520", "--input", "journey.jsonl", "--report", "--report-at",
             "214", "--report-at", "216", "--report-at", "280", "--report-at", "460"});
    ASSERT_EQ(out.status, 0) << out.err;
    const auto report = out.report();
    EXPECT_EQ(report["skipped"], nlohmann::json::array());
    EXPECT_EQ(report["sceneLoads"], (nlohmann::json{0, 1, 0, 2, 0, 1, 0, 3, 0, 1, 0, 3, 0}));

    const auto& beforeBuying = report["snapshots"][0];
    EXPECT_EQ(beforeBuying["prefs"]["money"], 100) << "twenty coins";
    const auto& bought = report["snapshots"][1];
    EXPECT_EQ(bought["prefs"]["money"], 0);
    EXPECT_EQ(bought["prefs"]["cube1"], 1);
    EXPECT_EQ((*behaviour(bought, "ShopCube"))["mesh"]["material"], "Skin1");

    const auto& wearing = report["snapshots"][2];
    EXPECT_EQ(wearing["scene"], 1);
    EXPECT_EQ(wearing["prefs"]["current"], 1) << "chosen again after Classic";
    const auto* look = behaviour(wearing, "ShopCube");
    ASSERT_NE(look, nullptr) << "the run's cube wears the chosen skin";
    EXPECT_EQ((*look)["mesh"]["material"], "Skin1");
    EXPECT_EQ((*look)["object"].get<std::string>().rfind("Player/", 0), 0u) << (*look)["object"];
    EXPECT_EQ((*behaviour(wearing, "MovePlayer"))["rotation"], (nlohmann::json{0, 0, 0, 1}))
        << "the look turns, the cube and its collider do not";

    const auto& mutedRun = report["snapshots"][3];
    EXPECT_EQ(mutedRun["prefs"]["muted"], 1);
    EXPECT_GT(mutedRun["prefs"]["money"], 0) << "coins were taken";
    EXPECT_TRUE((*behaviour(mutedRun, "Triggers"))["fields"]["resumePanel"]["active"].get<bool>())
        << "the crates were hit";
    EXPECT_EQ(sounds(report, 330, 520), 0) << "the muted run is silent";
    EXPECT_EQ(sounds(report, 205, 230), 1) << "the purchase sound";

    EXPECT_EQ(report["scene"], 0);
    const auto& menu = (*behaviour(report, "Menu"))["fields"];
    EXPECT_FALSE(menu["startQuestion"]["active"].get<bool>()) << "no tutorial question";
    EXPECT_FALSE(menu["rateUs"]["active"].get<bool>()) << "no rating prompt";
    EXPECT_EQ(menu["money"]["text"], "0");
    EXPECT_EQ(menu["hiText"]["text"], "HI 0");
    const auto& prefs = report["prefs"];
    EXPECT_EQ(prefs["studied"], 1);
    EXPECT_EQ(prefs["rated"], 1);
    for (const char* key : {"money", "hi0", "cube1", "current", "muted"})
        EXPECT_FALSE(prefs.contains(key)) << key << " was erased";
}

}  // namespace
}  // namespace laneshift
