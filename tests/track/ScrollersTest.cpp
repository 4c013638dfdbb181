// The scenery scrollers: the step, the wrap at the threshold, the track's frame-rate latch, and
// the roof map's fall watch.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "platform/SceneDesc.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// The x of 1, y of 2 and roll of 30 degrees are there to be compared later: a copy must take them
// over from the piece it replaces.
std::string pieceScene(const std::string& type, float z) {
    return R"({"objects": [{"name": "Piece", "position": [1, 2, )" + std::to_string(z) +
           R"(], "rotation": [0, 0, 30], "components": [{"type": ")" + type + R"("}]}]})";
}

TEST(Scrollers, APassedPieceMakesWayInTheSameFrameWithACopyAheadWhileTheRunGoesOn) {
    struct Case {
        std::string type;
        float z;
        float timeScale;
        int index;
        std::vector<float> after;  // z of the pieces after one frame
    };
    const float groundStart = -11.9f;
    // Written as a float sum because the results are compared exactly. The ground is not held at
    // -12: it arrives at about -12.1, and its copy stands 91.799995 ahead of that, at about 79.7.
    const float groundArrives = groundStart - 0.2f;
    // A building or track piece at -19.9 reaches -20 and is replaced; a building's copy stands at
    // 80 in scene 1 but at 120 in scene 7. An empty list means that the piece went without a copy:
    // so it is for buildings, ground and track past their limit when the time scale is not 1, and
    // for MoveDecor and IcelandMove even when it is 1.
    const Case cases[] = {
        {"BuildingMove", -19.9f, 1, 1, {80}},
        {"BuildingMove", -19.9f, 1, 7, {120}},
        {"BuildingMove", -10, 1, 1, {-10.2f}},
        {"BuildingMove", -25, 0, 1, {}},
        {"BuildingMove", 10, 0.5f, 1, {10}},
        {"GroundMove", groundStart, 1, 1, {groundArrives + 91.799995f}},
        {"GroundMove", -11.7f, 1, 1, {-11.9f}},
        {"GroundMove", -12, 0, 1, {}},
        {"trackMove", -19.9f, 1, 1, {180}},
        {"trackMove", -20, 0.5f, 1, {}},
        {"MoveDecor", -9.9f, 1, 1, {}},
        {"MoveDecor", -9.7f, 1, 1, {-9.9f}},
        {"IcelandMove", -19.9f, 1, 12, {}},
        {"IcelandMove", -25, 0, 12, {}},
        {"IcelandMove", 140, 0.5f, 12, {140}},
    };
    for (const Case& c : cases) {
        Engine engine;
        auto& scene = test::loadText(engine, pieceScene(c.type, c.z), c.index);
        // Kept by value before the frame, since the piece itself may be destroyed during it.
        const Quat turned = scene.find("Piece")->rotation();
        engine.time().setScale(c.timeScale);
        test::runFrames(engine, 1);
        std::vector<float> after;
        // This lookup leaves out destroyed pieces but not inactive ones, so a piece that was
        // merely switched off would still be counted.
        for (const Object* piece : test::copiesNamed(scene, "Piece")) {
            after.push_back(piece->position().z);
            EXPECT_EQ(piece->position().x, 1) << c.type;
            EXPECT_EQ(piece->position().y, 2) << c.type;
            EXPECT_EQ(piece->rotation(), turned) << c.type;
        }
        EXPECT_EQ(after, c.after) << c.type << " from z " << c.z << " at time scale " << c.timeScale
                                  << " in scene " << c.index;
    }
    EXPECT_NE(groundArrives + 91.799995f, groundArrives + 91.8f) << "the offset is not 91.8f";
}

TEST(Scrollers, OnlyTheTrackStepsDoubleWhileEveryFrameSoFarWasSlow) {
    struct Case {
        std::string type;
        std::vector<double> frameTimes;
        std::vector<float> steps;
    };
    const double slow = 1.0 / 25, fast = 1.0 / 60;
    // The first step is 0.2 however long the frame. After that the track steps 0.4 until a fast
    // frame has passed, then 0.2 for good. The step follows the frames before it, so in slow,
    // fast, slow, slow the fast second frame still moves 0.4 and the drop comes in the third. A
    // frame of exactly 1/30 s counts as slow, and so does one of zero length.
    const Case cases[] = {
        {"trackMove", {slow, slow, slow}, {0.2f, 0.4f, 0.4f}},
        {"trackMove", {fast, slow, slow}, {0.2f, 0.2f, 0.2f}},
        {"trackMove", {slow, fast, slow, slow}, {0.2f, 0.4f, 0.2f, 0.2f}},
        {"trackMove", {0, fast}, {0.2f, 0.4f}},
        {"trackMove", {1.0 / 30, 1.0 / 31}, {0.2f, 0.4f}},
        {"BuildingMove", {slow, slow, slow}, {0.2f, 0.2f, 0.2f}},
        {"GroundMove", {slow, slow, slow}, {0.2f, 0.2f, 0.2f}},
        {"MoveDecor", {slow, slow, slow}, {0.2f, 0.2f, 0.2f}},
    };
    for (const Case& c : cases) {
        Engine engine;
        // From 50 the few steps stay far from any limit, so the piece is never replaced and the
        // reference to it holds.
        auto& scene = test::loadText(engine, pieceScene(c.type, 50));
        const Object& piece = *scene.find("Piece");
        std::vector<float> steps;
        for (const double dt : c.frameTimes) {
            const float before = piece.position().z;
            engine.frame(dt);
            steps.push_back(before - piece.position().z);
        }
        ASSERT_EQ(steps.size(), c.steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i)
            EXPECT_NEAR(steps[i], c.steps[i], 1e-4) << c.type << ", frame " << i;
    }
}

TEST(Scrollers, APieceStepsBitForBitWhereMoveTowardsWouldTakeIt) {
    struct Case {
        std::string type;
        double frameTime;
        Vec3 start;
        std::vector<float> steps;  // a track steps double after a slow frame
    };
    // At 1e6 neighbouring floats lie 0.0625 apart, so a step of 0.2 really moves 0.1875, and the
    // piece must round the same way. From -19.7999 one step ends just short of -20. The negative
    // zeros check that a step along z leaves the sign of x and y alone.
    const Case cases[] = {
        {"BuildingMove", 1.0 / 60, {1, 2, -10}, {0.2f, 0.2f}},
        {"BuildingMove", 1.0 / 60, {-0.0f, -0.0f, 37.3f}, {0.2f}},
        {"BuildingMove", 1.0 / 60, {-1.177f, 0.5f, -19.5f}, {0.2f}},
        {"BuildingMove", 1.0 / 60, {0.823f, 0, 1e6f}, {0.2f}},
        {"BuildingMove", 1.0 / 60, {-0.0f, 3, -19.7999f}, {0.2f}},
        {"trackMove", 1.0 / 25, {-0.0f, 1e-3f, 95.123f}, {0.2f, 0.4f, 0.4f}},
        {"trackMove", 1.0 / 25, {7, -0.0f, -19.19f}, {0.2f, 0.4f}},
    };
    // Comparing bits tells -0.0 from 0.0, which == treats as equal.
    const auto bits = [](Vec3 v) {
        return std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(v.x),
                                          std::bit_cast<std::uint32_t>(v.y),
                                          std::bit_cast<std::uint32_t>(v.z)};
    };
    for (const Case& c : cases) {
        Engine engine;
        auto& scene = test::loadText(engine, R"({"objects": [{"name": "Piece", "components": [
            {"type": ")" + c.type + R"("}]}]})");
        Object& piece = *scene.find("Piece");
        // Set here and not in the scene text, as six printed decimals would not be sure to give
        // back the same float.
        piece.setPosition(c.start);
        Object expected(scene, "Expected");
        expected.setPosition(c.start);
        for (const float step : c.steps) {
            // The target keeps the starting x and y, so the reference object moves along z alone.
            expected.moveTowards({c.start.x, c.start.y, -20}, step);
            engine.frame(c.frameTime);
            EXPECT_EQ(bits(piece.position()), bits(expected.position()))
                << c.type << " from " << c.start.x << ", " << c.start.y << ", " << c.start.z;
        }
    }
}

TEST(Scrollers, ATrackSectionsCopyStartsAgainFromTheNormalStep) {
    Engine engine;
    auto& scene = test::loadText(engine, pieceScene("trackMove", -19.5f));
    test::runFrames(engine, 1, 60);  // latched at the normal step
    // From -19.7 the first of these frames reaches -19.9 and the second is held at -20, where the
    // copy takes over at 180.
    test::runFrames(engine, 2, 60);  // arrives at -20 and makes way
    const auto copies = test::copiesNamed(scene, "Piece");
    ASSERT_EQ(copies.size(), 1u);
    const float start = copies[0]->position().z;
    EXPECT_EQ(start, 180);
    test::runFrames(engine, 3, 25);
    // A copy that inherited the latch would travel only 0.6 in these three slow frames.
    EXPECT_NEAR(start - copies[0]->position().z, 0.2f + 0.4f + 0.4f, 1e-4);
}

TEST(RoofControll, ShowsTheEndPanelsEveryFrameWhileTheCarrierIsBelowTwoUnits) {
    Engine engine;
    auto& scene = test::loadText(engine, R"({"objects": [
        {"name": "Cube", "position": [0, -2, 0], "components": [{"type": "RoofControll",
         "pausePanel": null, "restartPanel": "UI/Restart", "bg": "UI/Overlay"}]},
        {"name": "UI", "children": [{"name": "Restart", "active": false},
                                    {"name": "Overlay", "active": false}]}]})");
    Object& cube = *scene.find("Cube");
    Object& restart = *scene.find("UI/Restart");
    Object& overlay = *scene.find("UI/Overlay");
    // With the time scale at 0 the whole test also shows that the watch does not depend on the run
    // going on.
    engine.time().setScale(0);
    test::runFrames(engine, 1);
    EXPECT_FALSE(restart.activeSelf() || overlay.activeSelf()) << "at exactly -2";
    cube.setPosition({0, -2.01f, 0});
    for (int frame = 0; frame < 3; ++frame) {
        test::runFrames(engine, 1);
        EXPECT_TRUE(restart.activeSelf() && overlay.activeSelf()) << "frame " << frame;
        // Both panels are hidden again after each check, so the next frame passes only if the
        // component shows them anew.
        restart.setActive(false);
        overlay.setActive(false);
    }
}

TEST(RoofControll, ASceneWithoutItsPanelsDoesNotLoad) {
    Engine engine;
    try {
        // "Cube" is a valid target for restartPanel, which leaves the null bg as the reference
        // that stops the load. A null pausePanel is accepted, as in the test above.
        test::loadText(engine, R"({"objects": [{"name": "Cube", "components": [
            {"type": "RoofControll", "pausePanel": null, "restartPanel": "Cube", "bg": null}]}]})");
        FAIL() << "a RoofControll without its overlay loaded";
    } catch (const SceneError& error) {
        EXPECT_STREQ(error.what(),
                     "scene test.json /objects/0/components/0/bg: expected the overlay behind the "
                     "panels, not null");
    }
}

}  // namespace
}  // namespace laneshift
