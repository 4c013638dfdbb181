// The base map's spawner: the fill, the streams' timelines, the scene-index rules, the biased
// pick and what empty template arrays do.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// Obstacle templates stand off the lanes and turned, so a copy shows whether it took a lane
// or the template's own place and rotation.
const std::string kTemplates = R"(
    {"name": "Rock", "tag": "Enemy", "position": [7, 0.5, 0], "rotation": [0, 90, 0]},
    {"name": "Boulder", "tag": "Enemy", "position": [8, 0.7, 0], "rotation": [0, 45, 0]},
    {"name": "Stump", "tag": "Enemy", "position": [9, 0.9, 0], "rotation": [0, 30, 0]},
    {"name": "Log", "tag": "Enemy", "position": [10, 1.1, 0], "rotation": [0, 60, 0]},
    {"name": "Coin", "tag": "coin", "position": [0, 1, 0]},
    {"name": "Star", "tag": "x2", "position": [5, 1.5, 0], "rotation": [0, 0, 45]},
    {"name": "Late", "tag": "Enemy", "position": [3, 2, 0], "rotation": [0, 20, 0]},
    {"name": "Extra", "tag": "Enemy", "position": [4, 3, 0], "rotation": [0, 10, 0]})";

// The array fields hold raw JSON, so a test can pass an empty list or a null entry as easily as
// template paths.
struct Fields {
    std::string enemies = R"(["Templates/Rock"])";
    std::string additional = "[]";
    std::string coins = R"(["Templates/Coin"])";
    int instPos = 100;
};

// The lane values differ on purpose: obstacles use -2, 0 and 2, coins -1, 0.25 and 1, so a copy
// placed with the wrong set shows in its x. "Templates/Late" and "Templates/Star" are filled in
// for every test.
std::string spawner(const Fields& s) {
    return test::spawnerScene(
        R"({"type": "EnemyInst", "enemies": )" + s.enemies + R"(, "coins": )" + s.coins +
            R"(, "newEnemies": ["Templates/Late"], "additionalEnemies": )" + s.additional +
            R"(, "x2": "Templates/Star", "instPos": )" + std::to_string(s.instPos) +
            R"(, "min": -2, "mid": 0, "max": 2, "minCoin": -1, "maxCoin": 1, "midCoin": 0.25})",
        kTemplates);
}

// Turns a draw from range(-1, 2), whose upper bound is exclusive, into the x of a lane: -1, 0 and
// 1 give min, mid and max.
float obstacleLane(int draw) { return draw == -1 ? -2.0f : draw == 0 ? 0.0f : 2.0f; }
float coinLane(int draw) { return draw == -1 ? -1.0f : draw == 0 ? 0.25f : 1.0f; }
// Compares with the identity quaternion exactly, which works because a copy put on a lane is given
// that rotation and not a computed one.
bool unturned(const Object& o) { return o.rotation() == Quat(1, 0, 0, 0); }

class EnemyInstTest : public ::testing::Test {
protected:
    Engine engine;
    // The seed must be set before the text is loaded: the spawner already draws while its creation
    // steps run, and loadText runs those.
    Scene& load(const Fields& setup, int index = 1, std::uint32_t seed = 7) {
        engine.random().seed(seed);
        return test::loadText(engine, spawner(setup), index);
    }
    // Looks at the scene root alone, so the originals under "Templates" are not counted.
    std::size_t count(const char* name) { return test::copiesNamed(engine.scene(), name).size(); }
};

// Replays the spawner's draws on a second generator with the same seed and compares positions
// exactly. Adding, dropping or reordering a draw in the spawner therefore breaks this test even if
// the placement still looks right.
TEST_F(EnemyInstTest, FillsAheadAndPlacesTheFirstObstacleAndCoinAtCreation) {
    for (const auto& [instPos, seed] : {std::pair{100, 1u}, {100, 2u}, {100, 3u}, {30, 4u}}) {
        Fields setup;
        setup.enemies = R"(["Templates/Rock", "Templates/Boulder"])";
        setup.instPos = instPos;
        auto& scene = load(setup, 1, seed);
        // The same draws, in the order the spawner makes them.
        Random draws(seed);
        // With instPos 100 the loop gives z 20, 28, ..., 84, nine copies; with 30 the limit is 20,
        // so there is no fill at all. The height 0.5 is Rock's: the fill copies the first
        // template.
        std::vector<Vec3> fill;
        for (int z = 20; z < instPos - 10; z += 8)
            fill.push_back({obstacleLane(draws.range(-1, 2)), 0.5f, static_cast<float>(z)});
        // The biased pick takes two draws, the inner one first: it sets the upper limit of the
        // outer one. With two templates, Rock comes up when the inner draw is 0 and half the time
        // when it is 1, so 3 times in 4.
        const int a = draws.range(0, draws.range(0, 2) + 1);
        const float firstX = obstacleLane(draws.range(-1, 2));
        // With one coin template this draw can give nothing but 0, so the result is dropped; the
        // call stays to keep the draws in the spawner's order before coinX.
        draws.range(0, 1);
        const float coinX = coinLane(draws.range(-1, 2));

        auto rocks = test::copiesNamed(scene, "Rock");
        auto boulders = test::copiesNamed(scene, "Boulder");
        // The first obstacle is made after the fill, so it is the last copy of its name. Taking it
        // off leaves just the fill in rocks and nothing in boulders. The reference to it stays
        // good, as the vector holds pointers.
        auto& first = a == 0 ? rocks : boulders;
        ASSERT_FALSE(first.empty());
        const Object& obstacle = *first.back();
        first.pop_back();
        // An ASSERT, because the loop below indexes rocks by the size of fill.
        ASSERT_EQ(rocks.size(), fill.size()) << "instPos " << instPos;
        EXPECT_TRUE(boulders.empty());
        for (std::size_t i = 0; i < fill.size(); ++i) {
            EXPECT_EQ(rocks[i]->position(), fill[i]) << "fill copy " << i;
            EXPECT_TRUE(unturned(*rocks[i]));
        }
        EXPECT_EQ(obstacle.position(), Vec3(firstX, a == 0 ? 0.5f : 0.7f, instPos))
            << "seed " << seed;
        EXPECT_TRUE(unturned(obstacle));
        auto coins = test::copiesNamed(scene, "Coin");
        ASSERT_EQ(coins.size(), 1u);
        EXPECT_EQ(coins[0]->position(), Vec3(coinX, 1, instPos - 12)) << "seed " << seed;
        EXPECT_EQ(count("Star"), 0u);
    }
}

TEST_F(EnemyInstTest, StreamsKeepTheirPaceInGameTime) {
    auto& scene = load(Fields{});
    // 359 frames are just short of 6 s; the single frame after them reaches it, which pins the
    // first multiplier to the exact frame.
    test::runFrames(engine, 359);
    EXPECT_EQ(count("Star"), 0u) << "no multiplier before 6 s";
    test::runFrames(engine, 1);
    // Obstacles at 0, 0.7, ..., 5.6 and the fill's 9; coins at 0, 2, 4, 6; a multiplier at 6.
    EXPECT_EQ(count("Rock"), 9u + 9u);
    EXPECT_EQ(count("Coin"), 4u);
    // Another 24 s brings the clock to 30 s, so multipliers came at 6, 12, 18, 24 and 30.
    test::runFrames(engine, 360 * 4);
    const auto stars = test::copiesNamed(scene, "Star");
    ASSERT_EQ(stars.size(), 5u);
    const Object& star = *scene.find("Templates/Star");
    for (const Object* s : stars) {
        const Vec3 at = s->position();
        // Multipliers use three places of their own, one unit apart, and none of the lane fields.
        // Height and rotation stay the template's.
        EXPECT_TRUE(at.x == -1.1f || at.x == -0.1f || at.x == 0.9f) << at.x;
        EXPECT_EQ(at.y, 1.5f);
        EXPECT_EQ(at.z, 88);
        EXPECT_EQ(s->rotation(), star.rotation());
    }
}

TEST_F(EnemyInstTest, APauseDelaysEveryStreamByItsLength) {
    Fields setup;
    setup.additional = R"(["Templates/Extra"])";
    load(setup);
    test::runFrames(engine, 300);
    const std::size_t rocks = count("Rock"), coins = count("Coin");
    // Frames keep running at scale 0, sixty seconds' worth, so a stream timed by frames or real
    // time would add copies here.
    engine.time().setScale(0);
    test::runFrames(engine, 3600);
    EXPECT_EQ(count("Rock"), rocks);
    EXPECT_EQ(count("Coin"), coins);
    EXPECT_EQ(count("Star"), 0u);
    engine.time().setScale(1);
    // Five seconds had passed before the pause, so 59 frames stop just short of 6 s of game time
    // and the next one reaches it.
    test::runFrames(engine, 59);
    EXPECT_EQ(count("Star"), 0u);
    test::runFrames(engine, 1);
    EXPECT_EQ(count("Star"), 1u) << "the first multiplier 1 s after the resume";
    // The total is now 300 + 59 + 1 + 239 = 599 unpaused frames, one short of 10 s.
    test::runFrames(engine, 239);
    EXPECT_EQ(count("Extra"), 0u) << "additional obstacles only from 10 s of game time";
    test::runFrames(engine, 600);
    EXPECT_GT(count("Extra"), 0u);
}

// Each row plays 30 s under another build index, first 599 frames to stop just before 10 s, then
// 1201 more. Scene 4 has additional obstacles early, scene 6 has none even at the end, and late
// ones come in 5, 6 and 12.
TEST_F(EnemyInstTest, SceneIndexDecidesLateAdditionalAndLaneObstacles) {
    struct Case {
        int index;
        std::size_t late;       // late obstacles after 30 s
        bool extraBefore10s;    // additional obstacles before the flag is set
        bool everyRockOnALane;  // a single template goes on a drawn lane, unturned
    };
    for (const Case c :
         {Case{1, 0, false, false}, Case{4, 0, true, false}, Case{5, 2, false, false},
          Case{6, 2, false, true}, Case{12, 2, false, false}}) {
        Fields setup;
        setup.additional = R"(["Templates/Extra"])";
        auto& scene = load(setup, c.index);
        test::runFrames(engine, 599);
        EXPECT_EQ(count("Extra") > 0, c.extraBefore10s) << "scene " << c.index;
        test::runFrames(engine, 1201);
        EXPECT_EQ(count("Late"), c.late) << "scene " << c.index;
        for (const Object* late : test::copiesNamed(scene, "Late"))
            EXPECT_EQ(late->position(), Vec3(3, 2, 88));
        if (c.index == 6) {
            EXPECT_EQ(count("Extra"), 0u);
        }
        std::size_t onLane = 0, inPlace = 0;
        for (const Object* rock : test::copiesNamed(scene, "Rock")) {
            if (rock->position().z != 100) continue;  // the fill
            // Rock's own x is 7 and no lane lies there, so x tells the two placements apart; a
            // copy on a lane must also have lost the template's turn.
            const bool lane = rock->position().x != 7;
            (lane ? onLane : inPlace)++;
            EXPECT_EQ(unturned(*rock), lane);
        }
        // Both counters are checked, so a scene that mixed the two placements would fail.
        EXPECT_EQ(onLane > 0, c.everyRockOnALane) << "scene " << c.index;
        EXPECT_EQ(inPlace > 0, !c.everyRockOnALane) << "scene " << c.index;
    }
}

// The share of template k is the mean over the four possible upper limits. Index 0 gets (1 + 1/2 +
// 1/3 + 1/4) / 4 = 25/48, index 3 gets (1/4) / 4 = 3/48. The fixed seed makes the measured shares
// repeat from run to run.
TEST_F(EnemyInstTest, LowTemplateIndicesComeUpMost) {
    Fields setup;
    setup.enemies =
        R"(["Templates/Rock", "Templates/Boulder", "Templates/Stump", "Templates/Log"])";
    auto& scene = load(setup);
    const int steps = 4800;
    // At 10 frames a second one 0.7 s step takes seven frames. The first obstacle comes at
    // creation, hence steps - 1.
    test::runFrames(engine, 7 * (steps - 1), 10);
    std::map<std::string, int> seen;
    // Obstacles of the stream stand at z 100. The filter leaves out the fill, which is all Rock
    // and would skew the shares, as well as coins and multipliers.
    for (Object* o = scene.root().firstChild(); o; o = o->nextSibling())
        if (o->position().z == 100) ++seen[o->name()];
    const double expected[] = {25.0 / 48, 13.0 / 48, 7.0 / 48, 3.0 / 48};
    const char* names[] = {"Rock", "Boulder", "Stump", "Log"};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(seen[names[i]] / double(steps), expected[i], 0.02) << names[i];
    EXPECT_EQ(seen["Rock"] + seen["Boulder"] + seen["Stump"] + seen["Log"], steps);
}

// A routine that finds no template warns once and ends while the others carry on; an empty
// obstacle list gives no warning at all. On scene 4 enemyInst stops, yet rocks are still expected,
// since copies already made remain.
TEST_F(EnemyInstTest, MissingTemplatesStopOnlyTheRoutineThatNeedsThem) {
    struct Case {
        std::string label;
        Fields setup;
        int index;
        std::vector<std::string> warnings;
        bool rocks, coins, stars;
    };
    Fields noEnemies;
    noEnemies.enemies = "[]";
    Fields noCoins;
    noCoins.coins = "[]";
    Fields nullCoin;
    nullCoin.coins = "[null]";
    const Case cases[] = {
        {"no obstacle templates", noEnemies, 1, {}, false, true, true},
        {"no coin templates",
         noCoins,
         1,
         {"[track] Spawner EnemyInst.coins[0]: no template to copy; coinInst stops"},
         true,
         false,
         true},
        {"an empty coin entry",
         nullCoin,
         1,
         {"[track] Spawner EnemyInst.coins[0]: no template to copy; coinInst stops"},
         true,
         false,
         true},
        {"no additional templates on the Jurassic map",
         Fields{},
         4,
         {"[track] Spawner EnemyInst.additionalEnemies[0]: no template to copy; enemyInst stops"},
         true,
         true,
         true},
    };
    for (const Case& c : cases) {
        // Set before load, because a routine may already warn during the creation steps.
        engine.log().setQuietWarnings(true);
        load(c.setup, c.index);
        test::runFrames(engine, 60 * 30);
        // The whole list is compared after 30 s, so a routine that kept retrying and warning would
        // fail.
        EXPECT_EQ(engine.log().warnings(), c.warnings) << c.label;
        EXPECT_EQ(count("Rock") > 0, c.rocks) << c.label;
        EXPECT_EQ(count("Coin") > 0, c.coins) << c.label;
        EXPECT_EQ(count("Star") > 0, c.stars) << c.label;
        // The engine is shared by the cases, so warnings left over would fail the next one. The
        // new Log replaces the settings too, which is why quiet warnings are switched on again in
        // each round.
        engine.log() = Log{};
    }
}

}  // namespace
}  // namespace laneshift
