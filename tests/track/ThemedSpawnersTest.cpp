// The themed maps' spawners: their fills and obstacle routines, draw by draw; the space map's
// shrinking gap; and what too-short template arrays do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// Template i stands at x 10 + i (T7 at 2.5, for the mirror), at height 0.5 + 0.125 i, turned.
struct Templates {
    // These coordinates are exact in binary and in six decimals, so they survive the trip through
    // the scene text and copies can be compared with ==.
    static Vec3 at(int i) { return {i == 7 ? 2.5f : 10.0f + i, 0.5f + 0.125f * i, 0}; }
    // Even T0 is turned, by 10 degrees, so a copy that drops its template's rotation can be told
    // from one that keeps it.
    static Quat turn(int i) { return eulerDegrees({0, 10.0f * (i + 1), 0}); }
    static std::string json() {
        std::string out;
        for (int i = 0; i < 8; ++i) {
            const Vec3 p = at(i);
            out += R"({"name": "T)" + std::to_string(i) + R"(", "tag": "Enemy", "position": [)" +
                   std::to_string(p.x) + ", " + std::to_string(p.y) + R"(, 0], "rotation": [0, )" +
                   std::to_string(10 * (i + 1)) + ", 0]},";
        }
        return out + R"({"name": "Coin", "tag": "coin", "position": [0, 1, 0]},
                        {"name": "Star", "tag": "x2", "position": [5, 1.5, 0]})";
    }
};

// Paths for T0 up to T(count - 1); only eight templates exist, so count must not pass 8. Zero
// gives an empty array.
std::string enemies(int count) {
    std::string out = "[";
    for (int i = 0; i < count; ++i)
        out += (i ? ", " : "") + ("\"Templates/T" + std::to_string(i) + "\"");
    return out + "]";
}

std::string themedScene(const std::string& type, int templates,
                        const std::string& coins = R"(["Templates/Coin"])") {
    return test::spawnerScene(R"({"type": ")" + type + R"(", "enemies": )" + enemies(templates) +
                                  R"(, "coins": )" + coins + R"(, "x2": "Templates/Star",
            "min": -2, "mid": 0, "max": 2, "minCoin": -1, "maxCoin": 1, "midCoin": 0.25})",
                              Templates::json());
}

// The upper bound of an integer range is excluded: the draw is -1, 0 or 1, and adding 1 makes it
// the index. Each call uses up one draw, so the place of a call in a replay matters.
float lane(Random& r) { return std::array{-2.0f, 0.0f, 2.0f}[r.range(-1, 2) + 1]; }
float coinLane(Random& r) { return std::array{-1.0f, 0.25f, 1.0f}[r.range(-1, 2) + 1]; }

struct Copy {
    std::string name;
    Vec3 at;
    Quat rotation;
};

// What a member places at creation (its fill, its first obstacle), replayed from the seed.
using Replay = std::function<std::vector<Copy>(Random&, int templates)>;

// The fill stands at z 20, 28, ..., 84, nine copies, and the first obstacle at 100. For each one
// the template is drawn before the lane. Copies take the template's height but not its rotation.
std::vector<Copy> desert(Random& r, int n) {
    std::vector<Copy> out;
    const Quat none(1, 0, 0, 0);
    for (int z = 20; z < 90; z += 8) {
        const int t = r.range(0, n);
        const float x = lane(r);
        out.push_back({"T" + std::to_string(t), {x, Templates::at(t).y, z}, none});
    }
    const int a = r.range(0, n);
    const float x = lane(r);
    out.push_back({"T" + std::to_string(a), {x, Templates::at(a).y, 100}, none});
    return out;
}

std::vector<Copy> fish(Random& r, int n) {
    std::vector<Copy> out;
    for (int z = 20; z < 90; z += 8) {
        // The fish fill uses T0 alone, so no template is drawn here: the lane comes first, then
        // the height.
        const float x = lane(r);
        out.push_back({"T0", {x, r.range(-1.89f, 0.0f), z}, Templates::turn(0)});
    }
    // Two draws: the inner one sets how far the outer may reach. If it gives 2, `a` can be 0, 1 or
    // 2, so low templates come up more often.
    const int a = r.range(0, r.range(0, n) + 1);
    // Drawn even when `a` is above 1 and the lane goes unused; leaving it out would shift every
    // later draw.
    const float x = lane(r);
    // T0 and T1 get a lane and a drawn height. Later templates keep their own place, moved 100
    // ahead: T2 lands at 12, 0.75, 100.
    const Vec3 at =
        a <= 1 ? Vec3{x, r.range(-1.89f, 0.0f), 100} : Templates::at(a) + Vec3{0, 0, 100};
    out.push_back({"T" + std::to_string(a), at, Templates::turn(a)});
    return out;
}

std::vector<Copy> space(Random& r, int n) {
    std::vector<Copy> out;
    for (int z = 20; z < 90; z += 8) {
        // The fill picks from the first two templates, whatever the size of the array.
        const int t = r.range(0, 2);
        const float x = lane(r);
        out.push_back({"T" + std::to_string(t), {x, r.range(0.0f, 0.5f), z}, Templates::turn(t)});
    }
    const int a = r.range(0, n);
    const float x = lane(r);
    Vec3 at;
    // T7 draws a side in place of a height: -1 gives x -2.5 and 0 gives 2.5. The lane drawn above
    // is not used for it.
    if (a == 7)
        at = {(r.range(-1, 1) == -1 ? -1.0f : 1.0f) * 2.5f, Templates::at(7).y, 100};
    else
        at = {x, r.range(0.0f, 0.5f), 100};
    out.push_back({"T" + std::to_string(a), at, Templates::turn(a)});
    return out;
}

TEST(ThemedSpawners, FillAndFirstObstacleAndCoinFollowTheDrawsInOrder) {
    struct Case {
        std::string type;
        int templates;
        Replay replay;
    };
    const Case cases[] = {{"EnemyInstDesert", 3, desert}, {"VillageInst", 3, desert},
                          {"FishInst", 4, fish},          {"FishInst", 2, fish},
                          {"EnemySpaceInst", 8, space},   {"EnemySpaceInst", 3, space}};
    for (const Case& c : cases) {
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            Engine engine;
            // Seeding must come before the load, because the copies are placed during it; no frame
            // is run in this test.
            engine.random().seed(seed);
            auto& scene = test::loadText(engine, themedScene(c.type, c.templates));
            Random draws(seed);
            std::vector<Copy> expected = c.replay(draws, c.templates);
            // The draw for the coin's template can only give 0, but it still has to be taken to
            // keep the lane draw in step.
            draws.range(0, 1);
            expected.push_back({"Coin", {coinLane(draws), 1, 90}, Quat(1, 0, 0, 0)});
            std::vector<Copy> placed;
            for (Object* o = scene.root().firstChild(); o; o = o->nextSibling())
                if (o->name() != "Templates" && o->name() != "Spawner")
                    placed.push_back({o->name(), o->position(), o->rotation()});
            const std::string label = c.type + " with " + std::to_string(c.templates) +
                                      " templates, seed " + std::to_string(seed);
            ASSERT_EQ(placed.size(), expected.size()) << label;
            for (std::size_t i = 0; i < placed.size(); ++i) {
                EXPECT_EQ(placed[i].name, expected[i].name) << label << ", copy " << i;
                EXPECT_EQ(placed[i].at, expected[i].at) << label << ", copy " << i;
                // A quaternion and its negative are the same rotation, hence the absolute value.
                EXPECT_NEAR(std::abs(glm::dot(placed[i].rotation, expected[i].rotation)), 1, 1e-6)
                    << label << ", copy " << i;
            }
        }
    }
}

TEST(ThemedSpawners, StreamsRunAtTheirPaceWithCoinsTenShortOfInstPos) {
    for (const char* type : {"EnemyInstDesert", "VillageInst", "FishInst"}) {
        Engine engine;
        auto& scene = test::loadText(engine, themedScene(type, 2));
        test::runFrames(engine, 600);
        int obstacles = 0, coins = 0, stars = 0;
        for (Object* o = scene.root().firstChild(); o; o = o->nextSibling()) {
            const float z = o->position().z;
            // The copies have no mover and stay where they were placed. The fill ends at z 84, so
            // it cannot be mistaken for any of the three streams.
            obstacles += z == 100;
            coins += o->name() == "Coin" && z == 90;
            stars += o->name() == "Star" && z == 88;
        }
        // 0, 0.7, ..., 9.8 s; 0, 2, ..., 10 s; 6 s.
        EXPECT_EQ(obstacles, 15) << type;
        EXPECT_EQ(coins, 6) << type;
        EXPECT_EQ(stars, 1) << type;
    }
}

TEST(ThemedSpawners, SpaceGapShrinksByAStepAnObstacleToItsFloorAndIsLogged) {
    Engine engine;
    auto& scene = test::loadText(engine, themedScene("EnemySpaceInst", 3));
    // The first obstacle is placed during the load, at time 0.
    std::vector<double> placedAt{0};
    auto obstacles = [&] {
        int n = 0;
        for (Object* o = scene.root().firstChild(); o; o = o->nextSibling())
            n += o->position().z == 100;
        return n;
    };
    while (placedAt.size() < 32) {
        test::runFrames(engine, 1);
        if (obstacles() > static_cast<int>(placedAt.size()))
            placedAt.push_back(engine.time().gameTime());
    }
    const auto& log = engine.log().lines();
    ASSERT_GE(log.size(), 31u);
    EXPECT_EQ(log[0], "1.955");
    EXPECT_EQ(log[1], "1.91");
    EXPECT_EQ(log[2], "1.865");
    for (std::size_t n = 1; n <= 31; ++n) {
        // The first gap is 2 - 0.045 = 1.955. The 27th is 2 - 1.215 = 0.785, exactly the floor, so
        // log[26] is the first entry to hold it.
        const double gap = std::max(2 - 0.045 * n, 0.785);
        EXPECT_NEAR(std::atof(log[n - 1].c_str()), gap, 1e-5) << "gap " << n;
        // A wait ends at the first frame end that holds it.
        const double waited = placedAt[n] - placedAt[n - 1];
        EXPECT_GE(waited, gap - 1e-5) << "gap " << n;
        EXPECT_LE(waited, gap + 1.0 / 60 + 1e-5) << "gap " << n;
    }
    EXPECT_EQ(log[26], log[30]) << "the gap stays at its floor";
}

TEST(ThemedSpawners, SpaceMirrorsTemplateSevenAcrossTheTrack) {
    Engine engine;
    auto& scene = test::loadText(engine, themedScene("EnemySpaceInst", 8));
    // Two minutes give roughly 130 obstacles, about one in eight of them T7, which leaves ample
    // room for more than three on each side.
    test::runFrames(engine, 60 * 120);
    int left = 0, right = 0;
    for (const Object* t7 : test::copiesNamed(scene, "T7")) {
        if (t7->position().z != 100) continue;
        const float x = t7->position().x;
        EXPECT_TRUE(x == 2.5f || x == -2.5f) << x;
        (x < 0 ? left : right)++;
    }
    EXPECT_GT(left, 3);
    EXPECT_GT(right, 3);
}

TEST(ThemedSpawners, TooShortTemplateArraysStopTheirRoutineWithOneWarning) {
    struct Case {
        std::string type;
        int templates;
        std::string coins;
        std::vector<std::string> warnings;
        bool obstaclesGoOn, coinsGoOn;
    };
    // Each routine stops on its own. With no enemies both the fill and enemyInst give up while
    // coins go on. With one template the space fill stops when it draws index 1, but the obstacle
    // routine draws within the array's size and carries on.
    const Case cases[] = {
        {"EnemyInstDesert",
         0,
         R"(["Templates/Coin"])",
         {"[track] Spawner EnemyInstDesert.enemies[0]: no template to copy; the fill stops",
          "[track] Spawner EnemyInstDesert.enemies[0]: no template to copy; enemyInst stops"},
         false,
         true},
        {"FishInst",
         2,
         "[]",
         {"[track] Spawner FishInst.coins[0]: no template to copy; coinInst stops"},
         true,
         false},
        {"EnemySpaceInst",
         1,
         R"(["Templates/Coin"])",
         {"[track] Spawner EnemySpaceInst.enemies[1]: no template to copy; the fill stops"},
         true,
         true},
    };
    for (const Case& c : cases) {
        Engine engine;
        engine.log().setQuietWarnings(true);
        // A fixed seed makes the space fill's draws repeatable, and its warning depends on index 1
        // coming up among them.
        engine.random().seed(3);
        auto& scene = test::loadText(engine, themedScene(c.type, c.templates, c.coins));
        test::runFrames(engine, 60 * 20);
        // Comparing the whole list also shows that a stopped routine does not warn again during
        // the 20 seconds.
        EXPECT_EQ(engine.log().warnings(), c.warnings) << c.type;
        int late = 0;
        for (const Object* o : test::copiesNamed(scene, "T0")) late += o->position().z == 100;
        // One copy may date from the load, so only a second one proves that the routine kept
        // running.
        EXPECT_EQ(late > 1, c.obstaclesGoOn) << c.type;
        EXPECT_EQ(test::copiesNamed(scene, "Coin").size() > 1, c.coinsGoOn) << c.type;
        EXPECT_FALSE(test::copiesNamed(scene, "Star").empty()) << c.type;
    }
}

}  // namespace
}  // namespace laneshift
