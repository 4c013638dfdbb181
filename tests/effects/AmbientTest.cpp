// Ambient animations: the flip-book, the rotators, the decorations' motion and the frame-rate cap.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "effects/AnimationScript.hpp"
#include "effects/fpsController.hpp"
#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

using ::testing::HasSubstr;

// Degrees turned about `axis` by the rotation `q` (the object starts unrotated).
float degreesAbout(Quat q, Vec3 axis) {
    // A turn by an angle about a unit axis is stored as axis x sin(half) and cos(half), so atan2
    // gives the half angle and keeps its sign. For 90 degrees about y, q.y and q.w are both
    // 0.7071: atan2 gives 45, doubled to 90. Any turn about another axis is left out of the first
    // term.
    return glm::degrees(2.0f * std::atan2(glm::dot(Vec3(q.x, q.y, q.z), axis), q.w));
}

TEST(AnimateBird, ShowsEachFrameForATenthOfGameTimeAndHoldsDuringAPause) {
    Engine engine;
    Scene& scene = test::loadText(engine, R"({"objects": [{"name": "Bird", "components": [
        {"type": "AnimateBird", "frames": ["Bird/F0", "Bird/F1", "Bird/F2"]}],
        "children": [{"name": "F0"}, {"name": "F1"}, {"name": "F2"}]}]})");
    // Takes the digit at index 6 of each active child's path, so two frames shown at once would
    // give two digits and no frame would give none.
    auto shown = [&] {
        std::string out;
        for (const char* f : {"Bird/F0", "Bird/F1", "Bird/F2"})
            if (scene.find(f)->activeSelf()) out += f[6];
        return out;
    };
    EXPECT_EQ(shown(), "0") << "the first step runs at creation";
    // At 50 fps a tenth of a second is 5 frames.
    std::string seen;
    for (int i = 0; i < 20; ++i) {
        engine.frame(0.02);
        seen += shown();
    }
    // The first wait began at creation, so F0 shows for four frames and the fifth completes the
    // tenth of a second. Each later picture holds for five, and F2 wraps to F0.
    EXPECT_EQ(seen, "00001111122222000001");
    // The hundred frames that follow are 2 s of real time, enough for twenty steps if the wait
    // ignored the scale.
    engine.time().setScale(0);
    test::runFrames(engine, 100, 50);
    EXPECT_EQ(shown(), "1") << "the wait counts game time";
}

TEST(AnimateBird, WithNoFramesStopsWithOneWarning) {
    Engine engine;
    engine.log().setQuietWarnings(true);
    // The bird sits under a parent so that the warning has to give the whole path, not just its
    // name.
    test::loadText(engine, R"({"objects": [{"name": "Flock", "children": [{"name": "Bird",
        "components": [{"type": "AnimateBird", "frames": []}]}]}]})");
    // Half a second, long enough for a step that kept running to warn again.
    test::runFrames(engine, 30);
    ASSERT_EQ(engine.log().warnings().size(), 1u);
    EXPECT_THAT(engine.log().warnings()[0], HasSubstr("[effects]"));
    EXPECT_THAT(engine.log().warnings()[0], HasSubstr("Flock/Bird"));
}

TEST(Rotators, TurnPerSecondOrPerFrameAndOnlyThePerFrameOnesTurnDuringAPause) {
    struct Case {
        const char* type;
        float running;  // degrees after 60 frames at 60 fps
        float paused;   // degrees after 30 more frames at time scale 0
    };
    // EarthSpinScript turns 10 degrees per second of game time, so it stands at scale 0. Planet
    // turns one degree per frame whatever the scale: 60, then 30 more.
    for (const Case c : {Case{"EarthSpinScript", 10, 10}, Case{"Planet", 60, 90}}) {
        Engine engine;
        Scene& scene = test::loadText(
            engine, std::string(R"({"objects": [{"name": "Globe", "components": [{"type": ")") +
                        c.type + R"("}]}]})");
        test::runFrames(engine, 60);
        EXPECT_NEAR(degreesAbout(scene.find("Globe")->rotation(), {0, 1, 0}), c.running, 1e-3)
            << c.type;
        engine.time().setScale(0);
        test::runFrames(engine, 30);
        EXPECT_NEAR(degreesAbout(scene.find("Globe")->rotation(), {0, 1, 0}), c.paused, 1e-3)
            << c.type;
    }
}

TEST(Rotators, EarthSpinTurnsAboutTheWorldsVerticalAndPlanetAboutItsOwn) {
    Engine engine;
    Scene& scene = test::loadText(engine, R"({"objects": [
        {"name": "Earth", "rotation": [90, 0, 0], "components": [{"type": "EarthSpinScript"}]},
        {"name": "Moon", "rotation": [90, 0, 0], "components": [{"type": "Planet"}]}]})");
    test::runFrames(engine, 60);
    // Tipping by 90 degrees about x takes local -z to the world's up. A turn about the world's
    // vertical keeps it there, while 10 degrees about the object's own y would lower its y to
    // about 0.985.
    const Vec3 earthUp = scene.find("Earth")->rotation() * Vec3(0, 0, -1);
    // The tip takes local y to the world's z. Sixty degrees about the world's vertical would swing
    // it away and leave z at 0.5.
    const Vec3 moonAxis = scene.find("Moon")->rotation() * Vec3(0, 1, 0);
    EXPECT_NEAR(earthUp.y, 1, 1e-5) << "its pole stays on the world's vertical";
    EXPECT_NEAR(moonAxis.z, 1, 1e-5) << "its own axis, tipped onto z, stays there";
}

TEST(Rotators, SunLeavesItsOrientationAsItWas) {
    Engine engine;
    Scene& scene = test::loadText(engine, R"({"objects": [
        {"name": "Sun", "rotation": [30, 40, 10], "components": [{"type": "Sun"}]}]})");
    const Quat before = scene.find("Sun")->rotation();
    test::runFrames(engine, 600);
    const Quat after = scene.find("Sun")->rotation();
    // A quaternion and its negative are the same orientation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(before, after)), 1, 1e-6);
}

// Two hundred seeds together have to produce each of the ten values and nothing else, so both ends
// of the range are checked.
TEST(Rotators, StartRotationDrawsAWholeTiltFromMinusFiveToFour) {
    std::set<int> tilts;
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        Engine engine;
        // Seeded before loading, because the tilt is drawn while the scene is created: no frame
        // runs in this test.
        engine.random().seed(seed);
        Scene& scene = test::loadText(engine, R"({"objects": [
            {"name": "Sign", "components": [{"type": "StartRotation"}]}]})");
        const float degrees = degreesAbout(scene.find("Sign")->rotation(), {0, 0, 1});
        EXPECT_NEAR(degrees, std::round(degrees), 1e-3);
        // Rounded before the cast, which would otherwise cut 2.9999 to 2.
        tilts.insert(static_cast<int>(std::round(degrees)));
    }
    EXPECT_EQ(tilts, (std::set<int>{-5, -4, -3, -2, -1, 0, 1, 2, 3, 4}));
}

// A decoration with its own AnimationScript fields, played at a chosen frame time.
struct Decoration {
    // The two pointers below refer to objects living in this engine's scene, so they are good only
    // as long as the decoration is.
    Engine engine;
    Object* object = nullptr;
    AnimationScript* script = nullptr;

    // The fields are pasted after a trailing comma, so at least one is needed for the text to be
    // valid JSON. isAnimated is already set to true.
    explicit Decoration(const std::string& fields) {
        Scene& scene = test::loadText(engine, R"({"objects": [{"name": "D", "components": [
            {"type": "AnimationScript", "isAnimated": true, )" +
                                                  fields + "}]}]}");
        object = scene.find("D");
        script = object->get<AnimationScript>();
    }
};

TEST(AnimationScript, DriftsPerFrameInPhasesPlusMinusMinusPlus) {
    // With floatRate 0 each phase lasts one frame, so eight frames show the pattern of four twice.
    Decoration d(R"("isFloating": true, "floatSpeed": 1, "floatRate": 0)");
    std::string signs;
    float z = 0;
    for (int i = 0; i < 8; ++i) {
        d.engine.frame(1.0 / 60);
        const float now = d.object->position().z;
        // Compared with the previous frame, not with the start, so the sign gives the direction of
        // each single step.
        signs += now > z ? '+' : '-';
        z = now;
    }
    EXPECT_EQ(signs, "+--++--+");
}

TEST(AnimationScript, PulseBlendsTowardItsAimByScaleSpeedTimesFrameTime) {
    struct Case {
        double frameTime;
        float scale;  // x after one frame, from 1 toward 2
    };
    // The blend is scaleSpeed x frame time: 2 x 0.5 = 1 arrives at once, and 2 x 0.02 = 0.04 gives
    // 1.04. The high scaleRate keeps the aim from swapping within the one frame.
    for (const Case c : {Case{0.5, 2}, Case{0.02, 1.04f}}) {
        Decoration d(R"("isScaling": true, "startScale": [1, 1, 1], "endScale": [2, 2, 2],
                        "scaleSpeed": 2, "scaleRate": 100)");
        d.object->setLocalScale({1, 1, 1});
        d.engine.frame(c.frameTime);
        EXPECT_FLOAT_EQ(d.object->localScale().x, c.scale) << "frame time " << c.frameTime;
    }
}

TEST(AnimationScript, PulseSwapsItsAimOnceASecondWithScaleRateOne) {
    // At 50 fps the blend is 100 x 0.02 = 2, which has to be held to 1: from 1 toward 3, an
    // unclamped step would land on 5. Each sample therefore shows the current aim exactly.
    Decoration d(R"("isScaling": true, "startScale": [1, 1, 1], "endScale": [3, 3, 3],
                    "scaleSpeed": 100, "scaleRate": 1)");
    std::vector<float> each;
    for (int second = 0; second < 4; ++second) {
        test::runFrames(d.engine, 50, 50);
        each.push_back(d.object->localScale().x);
    }
    EXPECT_EQ(each, (std::vector<float>{3, 1, 3, 1}));
}

// Paused, the drift goes on in its direction (its phase timer stands) and the turn stands.
TEST(AnimationScript, DoesNothingUnlessAnimatedAndOnlyDriftsDuringAPause) {
    struct Case {
        bool animated;
        float scale;  // time scale
        float degrees;
        float z;  // NAN: not checked
    };
    // Running for one second turns 9 x 5 = 45 degrees. Paused, the drift still adds 0.5 on each of
    // 60 frames, which makes 30, since it counts frames and not time.
    for (const Case c : {Case{false, 1, 0, 0}, Case{true, 1, 45, NAN}, Case{true, 0, 0, 30}}) {
        Decoration d(R"("isRotating": true, "rotationAngle": [0, 0, 9], "rotationSpeed": 5,
                        "isFloating": true, "floatSpeed": 0.5, "floatRate": 1)");
        d.script->isAnimated = c.animated;
        d.engine.time().setScale(c.scale);
        test::runFrames(d.engine, 60);
        EXPECT_NEAR(degreesAbout(d.object->rotation(), {0, 0, 1}), c.degrees, 1e-3)
            << c.animated << " " << c.scale;
        // NAN equals nothing, itself included, so a plain comparison could not recognise the mark.
        if (!std::isnan(c.z)) {
            EXPECT_FLOAT_EQ(d.object->position().z, c.z);
        }
    }
}

TEST(fpsController, CapsTheFrameRateAndShowsTheLastRealFrame) {
    struct Case {
        double frameTime;
        const char* shown;
    };
    for (const Case c :
         {Case{1.0 / 60, "FPS: 60"}, Case{1.0 / 45, "FPS: 45"}, Case{0.03, "FPS: 33"}}) {
        Engine engine;
        Scene& scene = test::loadText(engine, R"({"objects": [
            {"name": "Readout", "components": [{"type": "Text"}, {"type": "fpsController",
             "fpsCount": "Readout"}]}]})");
        // The cap is set as soon as the scene is loaded, before the first frame.
        EXPECT_EQ(engine.time().targetFrameRate(), 45);
        // The readout must use the real frame time, which the scale does not touch.
        engine.time().setScale(0);
        // The cap is only a target: a frame handed in at 1/60 s still reads 60. A frame of 0.03 s
        // is 33.3 per second, shown as 33.
        engine.frame(c.frameTime);
        EXPECT_EQ(scene.find("Readout")->get<Text>()->text, c.shown);
    }
}

}  // namespace
}  // namespace laneshift
