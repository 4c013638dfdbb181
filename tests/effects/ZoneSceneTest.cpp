// The zone demonstration scene (fixtures/zones.json): two overlapping zones over the lanes, played
// on the engine and shot with the real renderer.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "app/LaneshiftProcess.hpp"
#include "platform/Engine.hpp"
#include "platform/Light.hpp"
#include "platform/Object.hpp"

namespace laneshift {
namespace {

// Checks the demonstration scene in two ways. ZoneScene steps an engine inside the test, sends
// arrow keys and compares the render settings with those read before the first move.
// ZoneScreenshots runs the executable on a copy of the same scene, hands it key presses in an
// input file and samples pixels from the PNG it writes. In both, one press to the right takes the
// cube into the mist and a second one into the dusk as well.
const char* const kFixtures = LANESHIFT_SOURCE_DIR "/tests/effects/fixtures";

class ZoneScene : public ::testing::Test {
protected:
    Engine engine;

    void SetUp() override {
        // The catalogue comes from the fixtures folder, but the assets are the program's own.
        engine.useCatalogue(Catalogue::read(std::string(kFixtures) + "/catalogue.json"),
                            LANESHIFT_SOURCE_DIR "/assets");
        engine.scenes().start(1);
        frames(30);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.frame(1.0 / 60);
    }
    // An arrow key, then `seconds` of play.
    void key(Key which, double seconds) {
        engine.input().releaseKey(which);
        frames(static_cast<int>(seconds * 60));
    }
    RenderSettings& render() { return engine.scene().render(); }
    float skyRed() { return render().sky->colors().at("skyTint").r; }
};

TEST_F(ZoneScene, TheLastZoneEnteredOrLeftDecidesTheLook) {
    // The starting fog and sky are read from the scene before the first key, so the checks on the
    // way back follow the scene file if its values change.
    const float clearFog = render().fogDensity;
    const float daySky = skyRed();
    EXPECT_EQ(render().sun()->object().name(), "Sun");
    key(Key::Right, 8);
    EXPECT_NEAR(render().fogDensity, 0.09f, 0.01f) << "in the mist";
    EXPECT_FLOAT_EQ(skyRed(), daySky) << "the mist leaves the sky alone";
    key(Key::Right, 8);
    EXPECT_NEAR(render().fogDensity, 0.03f, 0.01f) << "in the mist and the dusk: dusk decides";
    EXPECT_NEAR(skyRed(), 0.9f, 0.05f);
    EXPECT_NEAR(render().sun()->intensity, 0.8f, 0.05f);
    // Leaving the dusk brings back the starting fog, not the mist's 0.09, because the return goes
    // to saved values and the mist gets no new entry.
    key(Key::Left, 8);
    EXPECT_NEAR(render().fogDensity, clearFog, 0.005f) << "out of the dusk, still in the mist";
    EXPECT_NEAR(skyRed(), daySky, 0.05f);
    EXPECT_NEAR(render().sun()->intensity, 1.1f, 0.05f);
}

struct Pixel {
    int r, g, b;
};

// The demonstration scene shot before and after the cube enters the zones.
class ZoneScreenshots : public test::LaneshiftProcess {
protected:
    void SetUp() override {
        // This has to come first: the copies go into dir, and copy_file does not create missing
        // folders.
        LaneshiftProcess::SetUp();
        for (const char* file : {"catalogue.json", "zones.json"})
            std::filesystem::copy_file(std::filesystem::path(kFixtures) / file,
                                       dir / "scenes" / file);
        // With both variables gone, the shots are taken without an X11 or Wayland display to
        // connect to.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }

    // The shot after 480 frames with the right arrow pressed `rights` times, sampled at (x, y).
    std::vector<Pixel> shoot(int rights, const std::vector<std::pair<int, int>>& at) {
        std::string input;
        for (int i = 0; i < rights; ++i)
            input += R"({"frame": )" + std::to_string(30 + 10 * i) + R"(, "key": "right"})" + "\n";
        write("keys.jsonl", input);
        const test::Outcome outcome = run({"--screenshot", "shot.png", "--scene", "1", "--frames",
                                           "480", "--input", "keys.jsonl"});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        int width = 0, height = 0, channels = 0;
        // The final 3 asks for RGB whatever the file holds, which is what the 3-byte step below
        // relies on.
        unsigned char* data = stbi_load((dir / "shot.png").c_str(), &width, &height, &channels, 3);
        std::vector<Pixel> out;
        if (!data) {
            // A fatal assertion cannot be used in a function that returns a value, so the failure
            // is recorded and an empty list goes back to the caller.
            ADD_FAILURE() << "no PNG: " << outcome.err;
            return out;
        }
        for (auto [x, y] : at) {
            // Pixels are stored row by row: skip y full rows, then x pixels, at 3 bytes each.
            // Points must lie inside the picture, as nothing checks them here.
            const unsigned char* p = data + (static_cast<std::size_t>(y) * width + x) * 3;
            out.push_back({p[0], p[1], p[2]});
        }
        stbi_image_free(data);
        return out;
    }
};

TEST_F(ZoneScreenshots, FogThickensInTheMistAndTheSkyTurnsInTheDusk) {
    // The sky high up, and the meadow left of the lanes far ahead.
    const std::vector<std::pair<int, int>> at{{270, 80}, {30, 330}};
    // Each call overwrites keys.jsonl and shot.png in the same folder, so the pixels are copied
    // out before the next run.
    const std::vector<Pixel> clear = shoot(0, at), mist = shoot(1, at), dusk = shoot(2, at);
    ASSERT_EQ(dusk.size(), 2u);
    EXPECT_GT(clear[0].b, clear[0].r + 60) << "a blue sky";
    EXPECT_GT(clear[1].g, clear[1].r + 40) << "green meadow";
    EXPECT_EQ(mist[0].b, clear[0].b) << "the mist keeps the sky";
    // Fog here is told by its lack of colour: red and green lie within 25 of each other, where the
    // clear meadow has green more than 40 above red.
    EXPECT_LT(std::abs(mist[1].g - mist[1].r), 25) << "grey fog over the meadow";
    EXPECT_GT(dusk[0].r, dusk[0].b + 60) << "an orange sky";
}

}  // namespace
}  // namespace laneshift
