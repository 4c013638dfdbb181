// The obstacle movers: the per-frame step, retirement by name and z, and platform contacts.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "support/TestScene.hpp"
#include "track/MoveEnemy.hpp"
#include "track/MoveShip.hpp"
#include "track/MoveX2.hpp"

namespace laneshift {
namespace {

// The scene has two root objects: the mover, with a single component of `type`, and a bare "Other"
// that a test can rename and hand to the mover as the thing it met. Texts go in unescaped, so a
// quote or backslash in `name` would break the JSON.
std::string moverScene(const std::string& type, const std::string& name, Vec3 at,
                       Vec3 rotation = {0, 0, 0}) {
    auto vec = [](Vec3 v) {
        return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
               "]";
    };
    return R"({"objects": [{"name": ")" + name + R"(", "position": )" + vec(at) +
           R"(, "rotation": )" + vec(rotation) + R"(, "components": [{"type": ")" + type +
           R"("}]}, {"name": "Other"}]})";
}

TEST(ObstacleMovers, StepOnlyAtTimeScaleOneAndRetireByNameAndZ) {
    struct Case {
        std::string type, name;
        float z;
        float timeScale;
        Vec3 rotation;
        Vec3 after;  // the position after one frame
        bool active;
    };
    // A frame takes the step first and checks z after it: -7.75 steps 0.25 to -8 and is switched
    // off at once. The check also runs at time scales 0 and 0.5, where no step is taken. The limit
    // is -15 for a name with "Platform", -35 for one with "sea" and -8 otherwise; "Platform on
    // sea" shows that the first wins, "Sea2" and "x2 on platform" that case matters. A ship moves
    // along its own forward and a multiplier along its own up, so a turn changes where they go.
    const Case cases[] = {
        {"MoveEnemy", "Rock", 10, 1, {}, {0, 0, 9.75f}, true},
        {"MoveEnemy", "Rock", -7.75f, 1, {}, {0, 0, -8}, false},
        {"MoveEnemy", "Rock", -7.99f, 0, {}, {0, 0, -7.99f}, true},
        {"MoveEnemy", "Rock", -8, 0, {}, {0, 0, -8}, false},
        {"MoveEnemy", "Rock", 5, 0.5f, {}, {0, 0, 5}, true},
        {"MoveEnemy", "Rock", -8, 0.5f, {}, {0, 0, -8}, false},
        {"MoveEnemy", "Platform", -14.9f, 0, {}, {0, 0, -14.9f}, true},
        {"MoveEnemy", "Platform", -15, 0, {}, {0, 0, -15}, false},
        {"MoveEnemy", "Platform on sea", -15, 0, {}, {0, 0, -15}, false},
        {"MoveEnemy", "sea2", -34.9f, 0, {}, {0, 0, -34.9f}, true},
        {"MoveEnemy", "sea2", -35, 0, {}, {0, 0, -35}, false},
        {"MoveEnemy", "Sea2", -8, 0, {}, {0, 0, -8}, false},
        {"MoveShip", "Ship", 10, 1, {}, {0, 0, 10.25f}, true},
        {"MoveShip", "Ship", 10, 1, {0, 180, 0}, {0, 0, 9.75f}, true},
        {"MoveShip", "Shipyard on sea", -34.9f, 0, {}, {0, 0, -34.9f}, true},
        {"MoveX2", "x2", 10, 1, {}, {0, 0.25f, 10}, true},
        {"MoveX2", "x2", 10, 1, {-90, 0, 0}, {0, 0, 9.75f}, true},
        {"MoveX2", "x2 on platform", -8, 0, {}, {0, 0, -8}, false},
        {"MoveX2", "x2 at sea", -7.9f, 0, {}, {0, 0, -7.9f}, true},
    };
    for (const Case& c : cases) {
        Engine engine;
        auto& scene = test::loadText(engine, moverScene(c.type, c.name, {0, 0, c.z}, c.rotation));
        engine.time().setScale(c.timeScale);
        test::runFrames(engine, 1);
        // Looking the mover up after the frame relies on a retired one staying in the scene,
        // switched off but not removed.
        const Object& mover = *scene.find(c.name);
        const Vec3 at = mover.position();
        const std::string label = c.type + " \"" + c.name + "\" from z " + std::to_string(c.z) +
                                  " at time scale " + std::to_string(c.timeScale);
        EXPECT_NEAR(at.x, c.after.x, 1e-5) << label;
        EXPECT_NEAR(at.y, c.after.y, 1e-5) << label;
        EXPECT_NEAR(at.z, c.after.z, 1e-5) << label;
        EXPECT_EQ(mover.activeSelf(), c.active) << label;
    }
}

TEST(ObstacleMovers, ARenamedMoverRetiresByItsNewName) {
    Engine engine;
    auto& scene = test::loadText(engine, moverScene("MoveEnemy", "Platform", {0, 0, -12}));
    // Scale 0 holds z at -12, between the two limits, so the new name alone can retire the mover.
    engine.time().setScale(0);
    Object& mover = *scene.find("Platform");
    test::runFrames(engine, 1);
    ASSERT_TRUE(mover.activeSelf()) << "a platform piece goes at -15";
    mover.setName("Rock");
    test::runFrames(engine, 1);
    EXPECT_FALSE(mover.activeSelf()) << "a rock goes at -8";
}

TEST(ObstacleMovers, StepAFixedDistanceAFrameWhateverTheFrameRate) {
    for (const char* type : {"MoveEnemy", "MoveShip", "MoveX2"}) {
        for (const double fps : {60.0, 30.0}) {
            Engine engine;
            const Vec3 start{0, 0, 100};
            auto& scene = test::loadText(engine, moverScene(type, "Piece", start));
            // As many frames as the rate make one second: 60 steps of 0.25 travel 15 units, 30
            // steps 7.5.
            test::runFrames(engine, static_cast<int>(fps), fps);
            // The length is compared, not z, because the three types do not all move along the
            // same axis.
            const float travelled = glm::length(scene.find("Piece")->position() - start);
            EXPECT_NEAR(travelled, fps / 4, 1e-3) << type << " over one second at " << fps;
        }
    }
}

TEST(ObstacleMovers, APlatformPieceDestroysObstaclesAndSwitchesPickupsOff) {
    struct Case {
        std::string type, other;
        bool destroyed, active;
        std::vector<std::string> log;
    };
    // Part of a name is enough and case matters: "latform3" counts, "Latf" does not. The
    // multiplier needs more than "latf", and it is switched off with a log line where the other
    // two are destroyed.
    const Case cases[] = {
        {"MoveEnemy", "Platform latf", true, false, {}},
        {"MoveEnemy", "Plat", false, true, {}},
        {"MoveShip", "latform3", true, false, {}},
        {"MoveShip", "Latf", false, true, {}},
        {"MoveX2", "latfor", false, false, {"star in platform"}},
        {"MoveX2", "latf", false, true, {}},
    };
    for (const Case& c : cases) {
        Engine engine;
        auto& scene = test::loadText(engine, moverScene(c.type, "Piece", {0, 0, 50}));
        Object& piece = *scene.find("Piece");
        Object& other = *scene.find("Other");
        other.setName(c.other);
        Component& mover = *piece.components().front();
        // The handlers are called directly, so no physics takes part: the multiplier reacts to a
        // trigger, the other two to a contact.
        c.type == "MoveX2" ? mover.onTriggerEnter(other) : mover.onContact(other);
        EXPECT_EQ(piece.destroyed(), c.destroyed) << c.type << " meeting " << c.other;
        EXPECT_EQ(piece.activeSelf() && !piece.destroyed(), c.active) << c.type << " / " << c.other;
        EXPECT_EQ(engine.log().lines(), c.log) << c.type << " meeting " << c.other;
    }
}

}  // namespace
}  // namespace laneshift
