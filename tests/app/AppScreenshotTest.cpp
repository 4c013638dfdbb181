// `laneshift --screenshot` on a machine with no display: the real renderer's last frame as a PNG.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>

#include "LaneshiftProcess.hpp"

namespace laneshift {
namespace {

// A decoded image with four bytes per pixel, rows from the top down. Neither reader checks its
// coordinates, so they must lie within width and height.
struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    // The pixel `x` across and `y` down, as "r g b".
    std::string at(int x, int y) const {
        // The cast comes before the multiplication so that the product is computed in std::size_t.
        // For (270, 520) in a 540 wide image the index is (520 * 540 + 270) * 4 = 1124280.
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return std::to_string(rgba[i]) + " " + std::to_string(rgba[i + 1]) + " " +
               std::to_string(rgba[i + 2]);
    }
    // Accepts a range of reds instead of one exact colour. The background 26 76 230 fails on all
    // three channels.
    bool redAt(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return rgba[i] > 100 && rgba[i + 1] < 40 && rgba[i + 2] < 40;
    }
};

class AppScreenshot : public test::LaneshiftProcess {
protected:
    void SetUp() override {
        // Must run first: the copies below go into dir / "scenes", and copy_file throws if that
        // folder does not exist.
        LaneshiftProcess::SetUp();
        for (const char* file : {"catalogue.json", "look.json", "go.json"})
            std::filesystem::copy_file(
                std::filesystem::path(LANESHIFT_SOURCE_DIR) / "tests/app/fixtures" / file,
                dir / "scenes" / file);
        // No display to fall back on: the screenshot must not need one.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }

    // Runs the game with the given arguments and decodes the picture it leaves. The arguments are
    // taken by value because the screenshot option is put in front of them.
    Png shoot(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--screenshot", "shot.png"});
        const test::Outcome outcome = run(args);
        // EXPECT and not ASSERT, because the fatal assertions can be used only in functions that
        // return void.
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        Png png;
        int channels = 0;
        // The final 4 asks stb_image for RGBA whatever the file holds, so the index arithmetic in
        // Png fits; channels receives the file's own count.
        unsigned char* data =
            stbi_load((dir / "shot.png").c_str(), &png.width, &png.height, &channels, 4);
        // The empty Png returned here has width 0, so the size assertions in the first test stop
        // it before a pixel is read.
        if (!data) {
            ADD_FAILURE() << "no PNG written: " << outcome.err;
            return png;
        }
        // The pixels are copied before the buffer is freed, so the Png owns its data.
        png.rgba.assign(data, data + static_cast<std::size_t>(png.width) * png.height * 4);
        stbi_image_free(data);
        return png;
    }
};

TEST_F(AppScreenshot, WritesTheSceneAtTheRequestedSize) {
    const Png big = shoot({});
    ASSERT_EQ(big.width, 540);
    ASSERT_EQ(big.height, 960);
    EXPECT_TRUE(big.redAt(270, 520)) << big.at(270, 520);
    EXPECT_EQ(big.at(270, 250), "26 76 230");  // the camera's background
    // Half the default size each way, so (135, 260) is the same spot of the picture as (270, 520)
    // above.
    const Png small = shoot({"--size", "270x480"});
    ASSERT_EQ(small.width, 270);
    ASSERT_EQ(small.height, 480);
    EXPECT_TRUE(small.redAt(135, 260)) << small.at(135, 260);
}

TEST_F(AppScreenshot, PlaysTheFramesAndInputBeforeTheShot) {
    // Scene 1 is a dark screen whose button opens scene 0, the cube.
    EXPECT_FALSE(shoot({"--scene", "1", "--frames", "10"}).redAt(270, 520));
    // Pressing at frame 2 of 10 leaves frames for the new scene to open before the shot. The run
    // above, without input, shows that the cube is not there otherwise.
    write("press.jsonl", R"({"frame": 2, "press": "Go"})");
    const Png after = shoot({"--scene", "1", "--frames", "10", "--input", "press.jsonl"});
    EXPECT_TRUE(after.redAt(270, 520)) << after.at(270, 520);
}

TEST_F(AppScreenshot, MistakesEndWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The rows spell out --screenshot themselves because they go to run() directly; shoot() would
    // expect success and a readable file.
    const Case cases[] = {
        {{"--screenshot", "shot.png", "--size", "0x10"}, "is not WxH in pixels"},
        {{"--screenshot", "shot.png", "--size", "wide"}, "is not WxH in pixels"},
        {{"--size", "100x100"}, "--size requires --screenshot"},
        {{"--screenshot", "no/such/folder/shot.png"}, "no/such/folder/shot.png cannot be written"},
        {{"--screenshot", "shot.png", "--scene", "7"}, "scene index 7 is not in the catalogue"},
        {{"--screenshot", "shot.png", "--headless", "--frames", "1"}, "excludes"},
    };
    for (const Case& c : cases) {
        const test::Outcome outcome = run(c.args);
        EXPECT_NE(outcome.status, 0) << c.message;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
}

}  // namespace
}  // namespace laneshift
