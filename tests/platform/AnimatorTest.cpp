// Animator parameters and poses blended in the animation phase over the values others set.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/Animator.hpp"
#include "platform/BoxCollider.hpp"
#include "platform/Engine.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

TEST(Animator, PoseBlendsInOverBlendTimeAndOutToTheBaseOthersSet) {
    Engine engine;
    Scene& scene = test::loadText(engine, R"({"objects": [{"name": "Cube", "position": [0, 0.5, 0],
        "components": [{"type": "Animator", "parameters": ["left", "down"], "blendTime": 0.1,
        "poses": {"down": {"position": [0, 0.25, 0], "scale": [1, 0.5, 1]}}}]}]})");
    Object& cube = *scene.find("Cube");
    auto& animator = *cube.get<Animator>();
    struct Step {
        bool down;
        std::optional<float> setY;  // a new base height, as a behaviour would set it
        int frames;                 // at 60 fps: 6 frames are the 0.1 s blend
        float scaleY, positionY;
    };
    // The base starts at scale 1 and height 0.5. After 3 of 6 frames the blend is half done: scale
    // 0.75 and height (0.5 + 0.25) / 2 = 0.375. At full blend a new base of 2 doesn't show, and
    // the height stays 0.25. Half way out it does: (2 + 0.25) / 2 = 1.125, then 2. Had the
    // animator taken its own blended result as the base, the cube would not return to these
    // values.
    const Step steps[] = {
        {true, {}, 3, 0.75f, 0.375f},  {true, {}, 3, 0.5f, 0.25f}, {true, 2.0f, 1, 0.5f, 0.25f},
        {false, {}, 3, 0.75f, 1.125f}, {false, {}, 3, 1.0f, 2.0f},
    };
    int frame = 0;
    for (const Step& s : steps) {
        // The second row sets the value that is already there, so it also shows that a repeated
        // setBool doesn't restart the blend.
        animator.setBool("down", s.down);
        if (s.setY) cube.setLocalPosition({0, *s.setY, 0});
        test::runFrames(engine, s.frames);
        frame += s.frames;
        EXPECT_NEAR(cube.localScale().y, s.scaleY, 1e-6) << "after frame " << frame;
        EXPECT_NEAR(cube.localPosition().y, s.positionY, 1e-6) << "after frame " << frame;
        // The pose keeps x at 1, so any other value would mean that the axes got mixed or the
        // scale piled up from frame to frame.
        EXPECT_EQ(cube.localScale().x, 1.0f) << "after frame " << frame;
    }
    EXPECT_TRUE(engine.log().warnings().empty());
}

TEST(Animator, OnlyAPoseOfATrueParameterChangesTheCollider) {
    struct Case {
        const char* poses;
        Vec3 size, center;
    };
    // "down" is the parameter set to true in each case. The second pose belongs to "left", which
    // stays false, and the third case has no pose at all, so both must keep the default box of
    // size 1 around 0. None of the poses names a position or scale, so the transform must stay
    // untouched too.
    const Case cases[] = {
        {R"({"down": {"colliderSize": [1, 0.5, 1], "colliderCenter": [0, -0.25, 0]}})",
         {1, 0.5f, 1},
         {0, -0.25f, 0}},
        {R"({"left": {"colliderSize": [2, 2, 2]}})", {1, 1, 1}, {0, 0, 0}},
        {"{}", {1, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Engine engine;
        // The std::string around the first literal is what lets + join it with the `poses`
        // pointer.
        Scene& scene = test::loadText(
            engine, std::string(R"({"objects": [{"name": "Cube", "position": [0, 0.5, 0],
            "components": [{"type": "BoxCollider"}, {"type": "Animator",
            "parameters": ["left", "down"], "poses": )") +
                        c.poses + "}]}]}");
        Object& cube = *scene.find("Cube");
        cube.get<Animator>()->setBool("down", true);
        test::runFrames(engine, 10);
        const auto& collider = *cube.get<BoxCollider>();
        EXPECT_EQ(collider.size, c.size) << c.poses;
        EXPECT_EQ(collider.center, c.center) << c.poses;
        EXPECT_EQ(cube.localPosition(), Vec3(0, 0.5f, 0)) << c.poses;
        EXPECT_EQ(cube.localScale(), Vec3(1, 1, 1)) << c.poses;
    }
}

TEST(Animator, UnknownParameterIsAnEngineWarning) {
    Engine engine;
    engine.log().setQuietWarnings(true);
    Scene& scene = test::loadText(engine, R"({"objects": [{"name": "Cube", "components": [
        {"type": "Animator", "parameters": ["down"]}]}]})");
    auto& animator = *scene.find("Cube")->get<Animator>();
    animator.setBool("jump", true);
    EXPECT_FALSE(animator.getBool("jump"));
    // Two warnings, because the write and the read of the unknown name each give one. The write
    // also must not create the parameter, which is why the read gives false.
    ASSERT_EQ(engine.log().warnings().size(), 2u);
    EXPECT_THAT(engine.log().warnings()[0], ::testing::HasSubstr("Cube: no parameter \"jump\""));
    EXPECT_FALSE(animator.getBool("down"));
}

}  // namespace
}  // namespace laneshift
