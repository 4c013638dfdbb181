// The autopilot of --bot on small courses played by the real executable: it gets past what a
// player would, with the swipes a player makes, and its recording replays the same run.
#include <string>
#include <vector>

#include "app/LaneshiftProcess.hpp"

namespace laneshift {
namespace {

// Courses are picked by their index in the bot fixtures' catalogue, so the numbers in these tests
// depend on the order of scenes there.
class BotPlay : public test::LaneshiftProcess {
protected:
    // Plays 200 frames of a course and returns the parsed report. Without "--bot" in extra nothing
    // steers the cube.
    nlohmann::json play(int course, std::vector<std::string> extra = {}) const {
        std::vector<std::string> args{"--headless",
                                      "--catalogue",
                                      LANESHIFT_SOURCE_DIR "/tests/app/fixtures/bot/catalogue.json",
                                      "--scene",
                                      std::to_string(course),
                                      "--frames",
                                      "200",
                                      "--report"};
        args.insert(args.end(), extra.begin(), extra.end());
        const test::Outcome outcome = run(args);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        return outcome.report();
    }
};

TEST_F(BotPlay, GetsPastWhatACubeLeftAloneRunsInto) {
    struct Case {
        int course;
        const char* what;
        std::vector<std::string> log;  // the swipes' vertical distances, as the cube logs them
    };
    // A swipe sideways logs 0, a jump logs -240 followed by a second line, and a slide logs 240.
    // Course 8 needs two slides, one after the other.
    const Case cases[] = {{1, "a wall in its lane", {"0"}},
                          {2, "a hurdle across the track", {"-240", "upppppp"}},
                          {3, "a board at head height", {"240"}},
                          {7, "a beam the leaning cube would meet, then a wall", {"0"}},
                          {8, "a second board overhead as the slide ends", {"240", "240"}},
                          {9, "a beam just over the cube in the lane it moves to", {"0"}}};
    for (const Case& c : cases) {
        // Checked first because a course that an unsteered cube survives would prove nothing about
        // the bot.
        EXPECT_TRUE(play(c.course)["animators"]["Player"]["die"].get<bool>())
            << c.what << " hits the cube left alone";
        const nlohmann::json report = play(c.course, {"--bot"});
        EXPECT_FALSE(report["animators"]["Player"]["die"].get<bool>()) << c.what;
        // The whole log must match, so a needless extra swipe fails the test just as a missing one
        // does.
        EXPECT_EQ(report["log"].get<std::vector<std::string>>(), c.log) << c.what;
        EXPECT_TRUE(report["skipped"].empty()) << c.what;
    }
}

TEST_F(BotPlay, CutsAJumpShortToComeDownOnARaftThatAFullJumpFliesOver) {
    // The lambda returns a copy, so it can be handed the temporary report that play() returns. The
    // "runs" it reads come from runs made with --balance.
    const auto deaths = [](const nlohmann::json& report) { return report["runs"][0]["deaths"]; };
    EXPECT_FALSE(deaths(play(5, {"--balance"})).empty()) << "the cube left alone falls";
    const nlohmann::json report = play(5, {"--bot", "--balance"});
    EXPECT_TRUE(deaths(report).empty()) << deaths(report);
    // A jump off the shore, a swipe down in the air, and a jump off the raft.
    EXPECT_EQ(report["log"].get<std::vector<std::string>>(),
              (std::vector<std::string>{"-240", "upppppp", "240", "-240", "upppppp"}));
}

TEST_F(BotPlay, MovesIntoTheLaneBesideForAMultiplier) {
    const nlohmann::json report = play(6, {"--bot", "--balance"});
    EXPECT_EQ(report["runs"][0]["multipliers"], 1);
    EXPECT_EQ(report["statics"]["Triggers.x2"], 2);
}

TEST_F(BotPlay, ARecordingOfItsRunReplaysTheSameRun) {
    const std::string recording = (dir / "bot.jsonl").string();
    nlohmann::json played = play(1, {"--bot", "--record", recording});
    // Run without --bot, so the recorded input alone has to bring about the same run.
    nlohmann::json replayed = play(1, {"--input", recording});
    // Time on the real clock differs between two runs of the same game, so it is removed before
    // the reports are compared whole.
    for (auto* report : {&played, &replayed}) report->erase("wallSeconds");
    EXPECT_EQ(replayed, played);
    // The recording holds pointer events, not the bot's decisions, which is why it can be replayed
    // as ordinary input.
    EXPECT_NE(read("bot.jsonl").find(R"("pointer":"down")"), std::string::npos);
}

}  // namespace
}  // namespace laneshift
