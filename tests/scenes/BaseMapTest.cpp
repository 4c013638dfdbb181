// The base map's real scene: its lanes line up for the cube, the spawner and the multipliers,
// and every obstacle has a way through that the player can read from its shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/Animator.hpp"
#include "run/MovePlayer.hpp"
#include "run/Triggers.hpp"
#include "support/TestScene.hpp"
#include "track/EnemyInst.hpp"

namespace laneshift {
namespace {

class BaseMapTest : public test::SceneTest {
protected:
    // The base map with nothing spawned: only what a case places comes down the track.
    void SetUp() override {
        launch({{"studied", 1}}, 1);
        const auto& inst = *find("Spawner").get<EnemyInst>();
        lanes = {inst.min, inst.mid, inst.max};
        coinLanes = {inst.minCoin, inst.midCoin, inst.maxCoin};
        find("Spawner").setActive(false);
        for (Object* child : e().scene().root().children())
            if (child->blueprint() && child->blueprint() != find("Player").blueprint() &&
                child->tag() != "Untagged")
                child->destroy();
        frames(1);
    }

    Object& cube() { return find("Player"); }
    MovePlayer& player() { return *cube().get<MovePlayer>(); }
    bool crashed() { return cube().get<Animator>()->getBool("die"); }

    void goToLane(int lane) {
        player().dx = lane;
        frames(15);
    }
    float laneX(int lane) { return lanes[lane + 1]; }
    float coinX(int lane) { return coinLanes[lane + 1]; }
    // A copy of a template `ahead` units in front of the cube, at `x`.
    Object& comeDown(const std::string& templatePath, float x, float ahead) {
        Object& original = find(templatePath);
        Vec3 at = original.position();
        at.x = x;
        at.z = ahead;
        return original.copy(at, original.rotation());
    }
    void swipe(float dx, float dy) {
        e().input().pointerDown({540, 900});
        frames(1);
        e().input().pointerUp({540 + dx, 900 + dy});
        frames(1);
    }

    // How far the cube leans from upright, in degrees.
    float lean() {
        const Quat q = cube().rotation();
        return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(q.w))));
    }

    // The spawner's lanes, left to right, as the scene sets them.
    std::array<float, 3> lanes{};
    std::array<float, 3> coinLanes{};
};

TEST_F(BaseMapTest, EveryLaneMeetsObstaclesCoinsAndMultipliers) {
    for (int lane : {-1, 0, 1}) {
        const std::string where = "lane " + std::to_string(lane);
        SetUp();
        goToLane(lane);
        EXPECT_NEAR(cube().position().x, laneX(lane), 1e-4f) << where;
        comeDown("Templates/Coin", coinX(lane), 12);
        frames(60);
        EXPECT_EQ(pref("money"), 5) << where << ": a coin";
        comeDown("Templates/CoinRow", coinX(lane), 12);
        frames(80);
        EXPECT_EQ(pref("money"), 5 + 5 * 5) << where << ": a row of five coins";
        comeDown("Templates/Multiplier", static_cast<float>(lane) - 0.1f, 12);
        frames(60);
        EXPECT_EQ(Triggers::x2, 2) << where << ": a multiplier at its fixed x";
        for (const char* obstacle : {"Templates/Hurdle", "Templates/Crates"}) {
            for (int other : {-1, 0, 1}) {
                SetUp();
                goToLane(lane);
                comeDown(obstacle, laneX(other), 12);
                frames(60);
                EXPECT_EQ(crashed(), other == lane)
                    << where << ": " << obstacle << " in lane " << other;
            }
        }
    }
}

TEST_F(BaseMapTest, EveryObstacleHasAWayThrough) {
    struct Case {
        const char* obstacle;
        bool ownX;     // placed where the template stands, not on the cube's lane
        int lane;      // the cube's lane
        float dx, dy;  // the swipe when the obstacle is 8 ahead, none when both are 0
        bool crash;
    };
    const Case cases[] = {
        {"Hurdle", false, 0, 0, 0, true},        {"Hurdle", false, 0, 0, 80, false},
        {"Hurdle", false, 0, 80, 0, false},      {"Gate", true, 0, 0, 0, true},
        {"Gate", true, 1, 0, -80, false},        {"Gate", true, -1, 0, 80, false},
        {"Crates", false, 0, 0, 80, true},       {"Crates", false, 0, -80, 0, false},
        {"BarrierLeft", true, 0, 0, 0, true},    {"BarrierLeft", true, -1, 0, 80, false},
        {"BarrierLeft", true, 1, 0, 0, false},   {"BarrierRight", true, 1, 0, 0, true},
        {"BarrierRight", true, 0, 0, 80, false}, {"BarrierRight", true, -1, 0, 0, false},
        {"Platform", true, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.obstacle) + " in lane " + std::to_string(c.lane) +
                                 ", swipe " + std::to_string(int(c.dx)) + "," +
                                 std::to_string(int(c.dy));
        SetUp();
        goToLane(c.lane);
        const std::string path = std::string("Templates/") + c.obstacle;
        Object& obstacle = comeDown(path, c.ownX ? find(path).position().x : laneX(c.lane), 20);
        while (!obstacle.destroyed() && obstacle.position().z > 8) frames(1);
        if (c.dx != 0 || c.dy != 0) swipe(c.dx, c.dy);
        frames(90);
        EXPECT_EQ(crashed(), c.crash) << what;
    }
}

// A stand-in comes 12 short of the obstacles' line, so the next obstacle can land 1.5 behind it in
// the lane it leaves open: the stand-ins must still leave a way through.
TEST_F(BaseMapTest, AStandInWithTheNextObstacleJustBehindItCanStillBePassed) {
    for (const char* standIn : {"BarrierLeft", "BarrierRight"}) {
        SetUp();
        const std::string path = std::string("Templates/") + standIn;
        const int open = std::string(standIn) == "BarrierLeft" ? 1 : -1;
        Object& first = comeDown(path, find(path).position().x, 20);
        comeDown("Templates/Crates", laneX(open), 21.5f);
        while (first.position().z > 8) frames(1);
        swipe(0, 80);
        frames(90);
        EXPECT_FALSE(crashed()) << standIn << ", crates in lane " << open;
    }
}

TEST_F(BaseMapTest, TheLeanOfALaneChangeBlendsOutWhenItsParameterGoesFalse) {
    swipe(200, 0);
    frames(3);
    EXPECT_GT(lean(), 8) << "leaning into the right lane";
    frames(30);  // "cleanAnim" 0.2 s after the swipe, then the blend out
    EXPECT_FALSE(cube().get<Animator>()->getBool("right"));
    EXPECT_LT(lean(), 0.01f) << "upright again after a swipe";

    // An arrow's lean stays until the next swipe's "cleanAnim".
    e().input().releaseKey(Key::Left);
    frames(60);
    EXPECT_TRUE(cube().get<Animator>()->getBool("left"));
    EXPECT_GT(lean(), 11) << "still leaning a second after the arrow";
    swipe(-200, 0);
    frames(30);
    EXPECT_FALSE(cube().get<Animator>()->getBool("left"));
    EXPECT_LT(lean(), 0.01f) << "upright again after the next swipe";
    EXPECT_NEAR(cube().position().x, laneX(-1), 1e-4f);
}

}  // namespace
}  // namespace laneshift
