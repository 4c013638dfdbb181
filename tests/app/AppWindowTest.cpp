// The game in a window, on SDL's offscreen video driver so that no display is needed: it plays
// until closed, then keeps the window's size and place in the user's settings file.
#include <gtest/gtest.h>

#include <cstdlib>

#include "LaneshiftProcess.hpp"

namespace laneshift {
namespace {

using nlohmann::json;

class AppWindow : public test::LaneshiftProcess {
protected:
    void SetUp() override {
        LaneshiftProcess::SetUp();
        writeScenes();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
        LaneshiftProcess::TearDown();
    }
};

TEST_F(AppWindow, ClosingTheWindowQuitsAndKeepsItsPlace) {
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    write("config/laneshift/settings.json", json{{"fontPath", font},
                                                 {"windowWidth", 300},
                                                 {"windowHeight", 500}}.dump());
    const test::Outcome outcome = runThenClose({}, 1.5);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.err.find("[random] seed "), std::string::npos) << outcome.err;
    const json kept = json::parse(read("config/laneshift/settings.json"));
    EXPECT_EQ(kept["fontPath"], font);
    EXPECT_EQ(kept["windowWidth"], 300);
    EXPECT_EQ(kept["windowHeight"], 500);
    EXPECT_TRUE(kept.contains("windowX"));
    // The store lives under the user's data folder.
    EXPECT_TRUE(std::filesystem::exists(dir / "data/laneshift/prefs.sqlite3"));
}

TEST_F(AppWindow, ABrokenFirstSceneEndsTheStart) {
    const test::Outcome outcome = run({"--scene", "2"});
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.err.find("scene broken.json /objects/0/components/0/type"),
              std::string::npos)
        << outcome.err;
}

}  // namespace
}  // namespace laneshift
