// The simpler player controllers: swipe lanes with a counter, arrow lanes, and the pushed ball.
#include <gtest/gtest.h>

#include <string>

#include "effects/Player.hpp"
#include "effects/PlayerBehaviour.hpp"
#include "effects/PlayerController.hpp"
#include "platform/Animator.hpp"
#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "platform/Text.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// A cube with `type` and an animator, and a score text under a full-screen overlay.
Scene& laneScene(Engine& engine, const std::string& type) {
    // The text needs one more field after the type's comma. PlayerBehaviour takes the score
    // object's name there, and other types get a dx of 0, the middle lane.
    return test::loadText(
        engine, R"({"objects": [
        {"name": "Cube", "position": [0, 0.5, 0], "components": [
          {"type": "Animator", "parameters": ["left", "right"]},
          {"type": ")" +
                    type + R"(", )" +
                    (type == "PlayerBehaviour" ? R"("score": "Score")" : R"("dx": 0)") + R"(}]},
        {"name": "Score", "components": [{"type": "UiRect"}, {"type": "Text"}]},
        {"name": "Overlay", "components": [{"type": "UiRect"}, {"type": "Panel"}]}]})");
}

// Press and release both arrive before the next frame, so the behaviours see a whole gesture at
// once. Two frames then run for the lane change to take effect.
void swipe(Engine& engine, Vec2 from, Vec2 to) {
    engine.input().pointerDown(from);
    engine.input().pointerUp(to);
    test::runFrames(engine, 2);
}

// Only the x of the two ends counts, and only a strictly greater one goes right. A tap ends at the
// same x, so it goes left like a real left swipe, and the long vertical moves are decided by their
// single pixel.
TEST(PlayerBehaviour, EveryReleaseChangesLaneRightOnlyWhenItEndsRightOfThePress) {
    struct Case {
        const char* what;
        Vec2 to;  // from (500, 900)
        int dx;
        const char* lean;
    };
    for (const Case c :
         {Case{"a tap", {500, 900}, -1, "left"}, Case{"a drift left", {420, 905}, -1, "left"},
          Case{"an upward swipe a pixel right", {501, 1400}, 1, "right"},
          Case{"a downward swipe a pixel right", {501, 400}, 1, "right"}}) {
        Engine engine;
        Scene& scene = laneScene(engine, "PlayerBehaviour");
        test::runFrames(engine, 1);
        swipe(engine, {500, 900}, c.to);
        Object& cube = *scene.find("Cube");
        EXPECT_EQ(cube.get<PlayerBehaviour>()->dx, c.dx) << c.what;
        // A lane is 0.6 units wide, and the cube jumps there without gliding.
        EXPECT_FLOAT_EQ(cube.position().x, 0.6f * c.dx) << c.what << ": in one frame";
        EXPECT_TRUE(cube.get<Animator>()->getBool(c.lean)) << c.what;
        // Twelve frames at 60 fps are 0.2 s.
        test::runFrames(engine, 12);
        EXPECT_FALSE(cube.get<Animator>()->getBool(c.lean)) << c.what << ": cleared after 0.2 s";
    }
}

TEST(PlayerBehaviour, LanesAreBoundedForSwipesAndArrowKeys) {
    Engine engine;
    Scene& scene = laneScene(engine, "PlayerBehaviour");
    test::runFrames(engine, 1);
    // The first swipe reaches lane -1 and the other two must leave it there.
    for (int i = 0; i < 3; ++i) swipe(engine, {500, 900}, {300, 900});
    EXPECT_EQ(scene.find("Cube")->get<PlayerBehaviour>()->dx, -1);
    test::runFrames(engine, 30);  // the swipes' clearing is done
    // From -1 the releases give 0, then 1, and the third is held at 1.
    for (int i = 0; i < 3; ++i) {
        engine.input().releaseKey(Key::Right);
        test::runFrames(engine, 1);
    }
    EXPECT_EQ(scene.find("Cube")->get<PlayerBehaviour>()->dx, 1);
    // Half a second, well past the 0.2 s after which a swipe would have cleared the flag.
    test::runFrames(engine, 30);
    EXPECT_TRUE(scene.find("Cube")->get<Animator>()->getBool("right")) << "arrows clear nothing";
}

TEST(PlayerBehaviour, CountsFromZeroAtEveryStartIgnoringOverlaysButNotAPause) {
    Engine engine;
    // The counter is static and keeps its value between scenes, so a leftover is planted here to
    // show that a start resets it.
    PlayerBehaviour::cnt = 40;
    Scene& scene = laneScene(engine, "PlayerBehaviour");
    EXPECT_EQ(PlayerBehaviour::cnt, 1) << "zeroed, then the tick's first step at once";
    // 1 s at 50 fps (a step every 6 frames) holds 8 more steps.
    test::runFrames(engine, 50, 50);
    EXPECT_EQ(PlayerBehaviour::cnt, 9);
    EXPECT_EQ(scene.find("Score")->get<Text>()->text, "9");
    engine.time().setScale(0);
    test::runFrames(engine, 100, 50);
    EXPECT_EQ(PlayerBehaviour::cnt, 9) << "at time scale 0 the wait never ends";
    engine.time().setScale(0.5f);
    // A hundred frames at half scale are again 1 s of game time, so eight more steps take the
    // count from 9 to 17.
    test::runFrames(engine, 100, 50);
    EXPECT_EQ(PlayerBehaviour::cnt, 17) << "any other scale counts, by game time";
}

TEST(Player, ArrowKeysChangeLaneAndScheduleTheClearing) {
    Engine engine;
    Scene& scene = laneScene(engine, "Player");
    Object& cube = *scene.find("Cube");
    test::runFrames(engine, 1);
    engine.input().pointerDown({500, 900});
    // A long swipe to the left, which would change the lane if this controller listened to the
    // pointer.
    engine.input().pointerUp({100, 900});
    test::runFrames(engine, 3);
    EXPECT_EQ(cube.get<Player>()->dx, 0) << "no pointer input";
    // The second release finds the cube already in the left lane and must not move it further.
    for (int i = 0; i < 2; ++i) {
        engine.input().releaseKey(Key::Left);
        test::runFrames(engine, 1);
    }
    EXPECT_EQ(cube.get<Player>()->dx, -1);
    EXPECT_FLOAT_EQ(cube.position().x, -0.6f);
    EXPECT_TRUE(cube.get<Animator>()->getBool("left"));
    // Unlike PlayerBehaviour's arrow keys, these clear the flag after 0.2 s.
    test::runFrames(engine, 12);
    EXPECT_FALSE(cube.get<Animator>()->getBool("left"));
}

TEST(PlayerController, PushesWithBothAxesEveryPhysicsStepAndSpeedZeroNeverMoves) {
    struct Case {
        float speed;
        float h, v;
        Vec3 velocity;  // after 1 s: 50 steps of force x 0.02 / mass 2
    };
    // Force is axis x speed: 4 x 1 x 0.02 / 2 = 0.04 for each step, so 50 steps give 2 along x.
    // The vertical axis of -0.5 pushes along z and gives -1.
    for (const Case c : {Case{4, 1, -0.5f, {2, 0, -1}}, Case{0, 1, 1, {0, 0, 0}}}) {
        Engine engine;
        Scene& scene = test::loadText(engine, R"({"objects": [{"name": "Ball", "components": [
            {"type": "RigidBody", "mass": 2, "useGravity": false}, {"type": "BoxCollider"},
            {"type": "PlayerController", "speed": )" +
                                                  std::to_string(c.speed) + "}]}]}");
        Object& ball = *scene.find("Ball");
        // The scene text sets no rb, so the controller has to find the body on its own object.
        EXPECT_EQ(ball.get<PlayerController>()->rb, ball.get<RigidBody>());
        engine.input().setAxis("Horizontal", c.h);
        engine.input().setAxis("Vertical", c.v);
        // Sixty frames are 1 s, which holds 50 physics steps. Pushing once per frame instead would
        // give 2.4 along x.
        test::runFrames(engine, 60);
        const Vec3 velocity = ball.get<RigidBody>()->velocity();
        EXPECT_NEAR(velocity.x, c.velocity.x, 1e-4) << "speed " << c.speed;
        EXPECT_NEAR(velocity.z, c.velocity.z, 1e-4) << "speed " << c.speed;
        if (c.speed == 0) {
            // Compared exactly, since a zero force adds nothing that could round.
            EXPECT_EQ(ball.position(), Vec3(0, 0, 0));
        }
    }
}

}  // namespace
}  // namespace laneshift
