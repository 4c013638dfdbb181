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
        // SDL unloads Mesa's EGL driver at exit, which leaves a one-time allocation of the
        // driver's behind; under the sanitizers it would fail the child for a leak not its own.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    }
    void TearDown() override {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("ASAN_OPTIONS");
        LaneshiftProcess::TearDown();
    }
};

TEST_F(AppWindow, ClosingTheWindowQuitsAndKeepsItsPlace) {
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    write("config/laneshift/settings.json",
          json{{"fontPath", font}, {"windowWidth", 300}, {"windowHeight", 500}}.dump());
    const test::Outcome outcome = runThenClose({}, 1.5);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // The seed is a plain line of the game's log, not a warning.
    EXPECT_EQ(outcome.err.find("seed "), std::string::npos) << outcome.err;
    const json kept = json::parse(read("config/laneshift/settings.json"));
    EXPECT_EQ(kept["fontPath"], font);
    EXPECT_EQ(kept["windowWidth"], 300);
    EXPECT_EQ(kept["windowHeight"], 500);
    EXPECT_TRUE(kept.contains("windowX"));
    // The store lives under the user's data folder, the game's log under its state folder.
    EXPECT_TRUE(std::filesystem::exists(dir / "data/laneshift/prefs.sqlite3"));
    EXPECT_EQ(read("state/laneshift/log.txt").rfind("seed ", 0), 0u);
}

TEST_F(AppWindow, StartsThatCannotPlayEndWithAClearMessage) {
    struct Case {
        bool offscreen;  // asked for; otherwise no display at all
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {true, {"--scene", "2"}, "scene broken.json /objects/0/components/0/type"},
        {true, {"--scene", "9"}, "scene index 9 is not in the catalogue"},
        {false, {}, "no display for the window"},
    };
    for (const Case& c : cases) {
        if (!c.offscreen) {
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        }
        const test::Outcome outcome = run(c.args);
        EXPECT_NE(outcome.status, 0) << c.message;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
}

}  // namespace
}  // namespace laneshift
