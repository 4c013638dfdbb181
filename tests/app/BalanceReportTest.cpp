// The balance report: walls judged from boxes and the cube's moves, the runs a headless session
// reports, and the numbers computed from a hand-made set of records.
#include <gtest/gtest.h>

#include "app/AppError.hpp"
#include "app/LaneshiftProcess.hpp"
#include "app/RunSummary.hpp"
#include "app/WallFinder.hpp"

namespace laneshift {
namespace {

// A cube 0.8 wide and high on lanes 1 apart, at 60 frames a second.
const WallFinder::Cube kCube{
    {{-0.4f, 0, -0.4f}, {0.4f, 0.8f, 0.4f}}, -1.177f, 0.823f, 0.4f, 6.8f, 60};

// An obstacle 0.9 wide in a lane (-1, 0, 1) from `bottom` to `top`, from `near` to `far` ahead.
Box block(int lane, float near, float far, float bottom = 0, float top = 3) {
    // Lane centres are -1.177, -0.177 and 0.823, the outer two matching the limits in kCube. A
    // cube 0.8 wide in the middle lane clears blocks in both side lanes by 0.15.
    const float x = -0.177f + static_cast<float>(lane);
    return {{x - 0.45f, bottom, near}, {x + 0.45f, top, far}};
}

TEST(WallFinder, FindsAWallOnlyWhereNoMoveGetsThrough) {
    struct Case {
        const char* what;
        std::vector<Box> boxes;
        bool wall;
    };
    // In the case that is too soon, the side blocks end at 12 and the middle one starts at 12.8.
    // That gap equals the cube's own length of 0.8, so nothing is left for moving sideways.
    // Starting at 16 leaves 3.2 to spare. The long low blocks are no taller than the one that can
    // be jumped, but run on for 30 units.
    const Case cases[] = {
        {"a tall block in every lane",
         {block(-1, 10, 11), block(0, 10, 11), block(1, 10, 11)},
         true},
        {"one lane open", {block(-1, 10, 11), block(1, 10, 11)}, false},
        {"the middle block low enough to jump",
         {block(-1, 10, 11), block(0, 10, 11, 0, 0.6f), block(1, 10, 11)},
         false},
        {"the middle block high enough to slide under",
         {block(-1, 10, 11), block(0, 10, 11, 0.6f, 3), block(1, 10, 11)},
         false},
        {"low blocks too long to jump",
         {block(-1, 10, 40, 0, 0.6f), block(0, 10, 40, 0, 0.6f), block(1, 10, 40, 0, 0.6f)},
         true},
        {"the middle block too soon after the others to change lanes",
         {block(-1, 10, 12), block(0, 12.8f, 14.8f), block(1, 10, 12)},
         true},
        {"the middle block late enough to change lanes",
         {block(-1, 10, 12), block(0, 16, 18), block(1, 10, 12)},
         false},
        {"blocks behind the cube", {block(-1, -3, -2), block(0, -3, -2), block(1, -3, -2)}, false},
    };
    for (const Case& c : cases) {
        const auto wall = WallFinder::find(kCube, c.boxes);
        EXPECT_EQ(wall.has_value(), c.wall) << c.what;
        // Looks at the obstacles only where a wall was both expected and found, so a wrong verdict
        // is reported once, by the check above. In each of these walls every box takes part.
        if (wall && c.wall) {
            EXPECT_EQ(wall->obstacles.size(), c.boxes.size()) << c.what;
        }
    }
}

TEST(WallFinder, AWallCountsTheFramesUntilTheWayCloses) {
    // The blocks' near faces reach the cube's front after (10 - 0.4) / 0.25 = 38.4 frames.
    const auto wall =
        WallFinder::find(kCube, {block(1, 10, 11), block(-1, 10, 11), block(0, 10, 11)});
    // Stops the test here, since reading through an empty optional is undefined.
    ASSERT_TRUE(wall);
    // Rounded up: after 38 frames the blocks have come 9.5 of the 9.6 units, after 39 they have
    // come 9.75.
    EXPECT_EQ(wall->frames, 39);
    // The numbers are positions in the list passed in, which was given as right, left, middle.
    EXPECT_EQ(wall->obstacles, (std::vector<std::size_t>{1, 2, 0}));  // left to right
}

// Builds one run's record. The score follows from the seed, which makes the mean easy to predict,
// and an empty deaths array means the run was still going when it ended.
nlohmann::json record(int scene, int seed, double survived, nlohmann::json deaths, int coins,
                      nlohmann::json unfair = nlohmann::json::array()) {
    return {{"scene", scene},     {"seed", seed},     {"survived", survived},
            {"score", 10 * seed}, {"coins", coins},   {"multipliers", 1},
            {"deaths", deaths},   {"unfair", unfair}, {"input", "runs/x.rec"}};
}

// Returns the whole deaths array with its single entry. A null obstacle becomes a JSON null, as
// for a fall, where nothing was hit.
nlohmann::json death(const char* cause, const char* obstacle, int lane) {
    return nlohmann::json::array(
        {{{"frame", 1},
          {"time", 1.0},
          {"cause", cause},
          {"obstacle", obstacle ? nlohmann::json(obstacle) : nlohmann::json()},
          {"lane", lane},
          {"fps", 60.0}}});
}

TEST(RunSummary, ComputesEachMapsNumbersFromItsRecords) {
    RunSummary summary;
    const nlohmann::json moment = {
        {"frame", 600}, {"time", 10.0}, {"frames", 40}, {"gap", 14.9}, {"obstacles", {"T/Crates"}}};
    // Four runs start on scene 1. The death at 10 leaves 3/4 = 0.75, and the one at 20 leaves 0.75
    // * 2/3 = 0.5. The run ending at 30 drops out without a step, so one run is at risk at 40 and
    // its death brings 0.
    summary.add(record(1, 0, 10, death("obstacle", "T/Rock", -1), 5));
    summary.add(record(1, 1, 20, death("fall", nullptr, 0), 10, {moment}));
    summary.add(record(1, 2, 30, nlohmann::json::array(), 15));  // still running at the end
    summary.add(record(1, 3, 40, death("obstacle", "T/Rock", -1), 20));
    // A second scene, to show that its numbers are kept apart from those of scene 1.
    summary.add(record(4, 0, 5, death("obstacle", "T/Raptor", 1), 1));
    const nlohmann::json maps = summary.summary()["maps"];
    ASSERT_EQ(maps.size(), 2u);
    const nlohmann::json& base = maps[0];
    EXPECT_EQ(base["scene"], 1);
    EXPECT_EQ(base["runs"], 4);
    EXPECT_EQ(base["deaths"], 3);
    // The run still going at 30 s leaves those at risk after it: the last death takes the rest.
    EXPECT_EQ(base["survival"], nlohmann::json::parse("[[0, 1], [10, 0.75], [20, 0.5], [40, 0]]"));
    // A fall has no obstacle to name, so it is counted under its cause.
    EXPECT_EQ(base["byObstacle"], nlohmann::json::parse(R"({"T/Rock": 2, "fall": 1})"));
    // Lanes become strings because JSON object keys must be strings. The run without a death adds
    // to no lane.
    EXPECT_EQ(base["byLane"], nlohmann::json::parse(R"({"-1": 2, "0": 1})"));
    // 5 + 10 + 15 + 20 = 50 coins over 10 + 20 + 30 + 40 = 100 seconds, which makes 30 a minute.
    EXPECT_DOUBLE_EQ(base["coinsPerMinute"].get<double>(), 50 * 60.0 / 100);
    // The scores are 0, 10, 20 and 30. The unfinished run counts too; without its 20 the mean
    // would be about 13.3.
    EXPECT_DOUBLE_EQ(base["meanScore"].get<double>(), 15);
    ASSERT_EQ(base["unfair"].size(), 1u);
    // The moment itself carries no seed or input. The summary adds both from the record it came
    // with, so that the run can be found and replayed.
    EXPECT_EQ(base["unfair"][0]["seed"], 1);
    EXPECT_EQ(base["unfair"][0]["frame"], 600);
    EXPECT_EQ(base["unfair"][0]["input"], "runs/x.rec");
    EXPECT_EQ(maps[1]["survival"], nlohmann::json::parse("[[0, 1], [5, 0]]"));
    EXPECT_TRUE(maps[1]["unfair"].empty());
}

TEST(RunSummary, ASurvivalCurveEndsWhereTheLastRunStillGoingEnded) {
    RunSummary summary;
    summary.add(record(6, 0, 12, death("fall", nullptr, 1), 0));
    summary.add(record(6, 1, 60, nlohmann::json::array(), 0));
    // One of two runs dies at 12, leaving 0.5. The other ends at 60 alive, which adds a closing
    // point at the same height instead of a drop.
    EXPECT_EQ(summary.summary()["maps"][0]["survival"],
              nlohmann::json::parse("[[0, 1], [12, 0.5], [60, 0.5]]"));
}

TEST(RunSummary, RefusesARecordThatLacksWhatTheNumbersNeed) {
    struct Case {
        const char* key;
        nlohmann::json value;
        const char* message;
    };
    // One case each for a null where a number is needed, a wrong type, and a well-formed death
    // whose cause is not a known one.
    const Case cases[] = {{"survived", nullptr, "\"survived\" must be a number, 0 or more"},
                          {"deaths", 3, "\"deaths\" must be an array"},
                          {"deaths", death("drowned", nullptr, 0), "\"cause\" must be"}};
    for (const Case& c : cases) {
        // Starts from a valid record and spoils a single key, so that the message can come from
        // nothing else.
        nlohmann::json bad = record(1, 0, 10, nlohmann::json::array(), 0);
        bad[c.key] = c.value;
        RunSummary summary;
        try {
            summary.add(bad);
            // Reached only when add() accepts the bad record. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << c.key << " accepted";
        } catch (const AppError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

class BalanceRuns : public test::LaneshiftProcess {
protected:
    // Lets the bot play one course for up to 200 frames in a separate process and returns the
    // "runs" array of its report.
    nlohmann::json runs(int course) const {
        const test::Outcome outcome =
            run({"--headless", "--catalogue",
                 LANESHIFT_SOURCE_DIR "/tests/app/fixtures/bot/catalogue.json", "--scene",
                 std::to_string(course), "--frames", "200", "--bot", "--report", "--balance"});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        return outcome.report()["runs"];
    }
};

TEST_F(BalanceRuns, AWallAcrossEveryLaneIsUnfairAndEndsTheRun) {
    const nlohmann::json across = runs(4);
    ASSERT_EQ(across.size(), 1u);
    EXPECT_EQ(across[0]["coins"], 1);
    ASSERT_EQ(across[0]["unfair"].size(), 1u) << across;
    // Named by object path and ordered from left to right, as the WallFinder test expects of the
    // indices.
    EXPECT_EQ(across[0]["unfair"][0]["obstacles"],
              nlohmann::json::parse(R"(["Blocks/Left", "Blocks/Middle", "Blocks/Right"])"));
    ASSERT_EQ(across[0]["deaths"].size(), 1u);
    const nlohmann::json& death = across[0]["deaths"][0];
    EXPECT_EQ(death["cause"], "obstacle");
    EXPECT_EQ(death["lane"], 0);
    EXPECT_EQ(death["fps"], 60.0);
    // The run's time stops at the death, not at the 200 frames that were asked for.
    EXPECT_DOUBLE_EQ(across[0]["survived"].get<double>(), death["time"].get<double>());
}

// The counterpart of the test above: a wall that leaves other lanes open must not be called
// unfair, and the bot has to survive it.
TEST_F(BalanceRuns, AWallInOneLaneIsNot) {
    const nlohmann::json one = runs(1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0]["unfair"].empty()) << one;
    EXPECT_TRUE(one[0]["deaths"].empty()) << one;
}

}  // namespace
}  // namespace laneshift
