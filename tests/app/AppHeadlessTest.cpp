// Headless runs of the real binary: frames and time, input events, the report, record and replay.
#include <gtest/gtest.h>

#include "LaneshiftProcess.hpp"

namespace laneshift {
namespace {

using nlohmann::json;

// Each run is a separate process, so nothing passes from one to the next except files in the
// test's folder and the environment.
class AppHeadless : public test::LaneshiftProcess {
protected:
    void SetUp() override {
        LaneshiftProcess::SetUp();
        writeScenes();
    }

    json report(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--headless", "--report"});
        const test::Outcome outcome = run(args);
        // EXPECT, because ASSERT cannot be used in a function that returns a value; a failed run
        // then gives a null report.
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        return outcome.status == 0 ? outcome.report() : json();
    }

    // The behaviour entry of the object at `path`, or null.
    static json behaviourOf(const json& report, const std::string& path, int nth = 0) {
        // The path is tested first and only a match lowers nth, so nth = 1 passes over the first
        // object at that path and returns the second.
        for (const json& entry : report["behaviours"])
            if (entry["object"] == path && nth-- == 0) return entry;
        return nullptr;
    }
};

// Wall time is the one thing two runs may differ in.
json withoutWallTime(json report) {
    // The report is a copy, so the caller's own stays whole.
    report.erase("wallSeconds");
    // Snapshots are reports as well and carry their own wall time; the reference is needed to
    // erase it in place.
    for (json& snapshot : report["snapshots"]) snapshot.erase("wallSeconds");
    return report;
}

TEST_F(AppHeadless, ReportHoldsEveryKey) {
    const json r = report({"--frames", "2"});
    for (const char* key :
         {"frames",     "gameTime",   "wallSeconds", "scene",    "timeScale", "targetFrameRate",
          "prefs",      "sceneLoads", "log",         "warnings", "skipped",   "statics",
          "behaviours", "animators",  "render",      "sounds",   "particles", "ads",
          "adCalls",    "opened",     "snapshots"})
        EXPECT_TRUE(r.contains(key)) << key;
    EXPECT_EQ(r["scene"], 0);
    EXPECT_EQ(r["sceneLoads"], json::array({0}));
    EXPECT_EQ(r["targetFrameRate"], 60);
    EXPECT_EQ(r["timeScale"], 1);
}

TEST_F(AppHeadless, AnotherCatalogueServesAnyIndex) {
    write("mine.json", R"({"6": "scenes/fall.json"})");
    const json r = report({"--catalogue", "mine.json", "--scene", "6", "--frames", "1"});
    // The index is a key and not a position: 6 is valid although the catalogue has a single entry.
    EXPECT_EQ(r["sceneLoads"], json::array({6}));
    EXPECT_FALSE(behaviourOf(r, "Box").is_null()) << r["behaviours"];
}

// A broken scene at start-up refuses the run, but during play the run must survive it.
TEST_F(AppHeadless, ABrokenSceneLoadedDuringPlayIsAWarningAndTheSceneStays) {
    write("scenes/fall.json", R"({"name": 5, "objects": []})");
    // The call opens scene 1, whose file was just broken; scene 0 has loaded by then.
    write("input.jsonl", R"({"frame": 1, "call": "SceneLink.open"})");
    const json r = report({"--frames", "4", "--input", "input.jsonl"});
    EXPECT_EQ(r["scene"], 0);
    // The failed load leaves no entry in the history.
    EXPECT_EQ(r["sceneLoads"], json::array({0}));
    ASSERT_EQ(r["warnings"].size(), 1u) << r["warnings"];
    EXPECT_NE(r["warnings"][0].get<std::string>().find(
                  "scene fall.json /name: expected a string; the current scene stays"),
              std::string::npos)
        << r["warnings"];
}

TEST_F(AppHeadless, ADamagedUserSettingsFileIsMovedAsideWithAWarning) {
    struct Case {
        std::string text;
        std::string where;  // and what
    };
    // The first text breaks off as JSON on its second line; the second is well formed, but its
    // number does not fit a double.
    const Case cases[] = {
        {"{\"fontPath\": \"a\",\n \"x\" }", "parse error at line 2"},
        {R"({"windowWidth": 1e400})", "/windowWidth: a number within range"},
    };
    const auto user = dir / "config/laneshift/settings.json";
    for (const Case& c : cases) {
        write("config/laneshift/settings.json", c.text);
        const test::Outcome outcome = run({"--headless", "--frames", "1"});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_NE(
            outcome.err.find("warning: [settings] settings file " + user.string() + ": " + c.where),
            std::string::npos)
            << outcome.err;
        // The damaged file is gone from its place, so the following start finds no settings file
        // and has nothing to warn about.
        EXPECT_FALSE(std::filesystem::exists(user));
        EXPECT_EQ(run({"--headless", "--frames", "1"}).err, "") << "the next start is quiet";
    }
}

TEST_F(AppHeadless, EachFrameLastsExactlyOneOverTheFrameRate) {
    struct Case {
        std::vector<std::string> args;
        int frames;
        double gameTime;
    };
    // Without --fps the rate is 60: 42 frames give 42 / 60 = 0.7 seconds, and 2 seconds give 120
    // frames. Otherwise the frames are seconds times rate, as in 0.5 * 144 = 72.
    const Case cases[] = {
        {{"--frames", "42"}, 42, 0.7},
        {{"--frames", "0"}, 0, 0},
        {{"--seconds", "2"}, 120, 2},
        {{"--seconds", "2", "--fps", "45"}, 90, 2},
        {{"--seconds", "0.5", "--fps", "144"}, 72, 0.5},
    };
    for (const Case& c : cases) {
        const json r = report(c.args);
        EXPECT_EQ(r["frames"], c.frames) << c.args[1];
        // The comparison allows a few units in the last place of a double, so time added up in
        // float would not pass.
        EXPECT_DOUBLE_EQ(r["gameTime"].get<double>(), c.gameTime) << c.args[1];
    }
}

TEST_F(AppHeadless, InputEventsActInTheInputPhaseOfTheirFrame) {
    write("input.jsonl", R"({"frame": 2, "pointer": "down", "x": 200, "y": 150}
{"frame": 3, "pointer": "up", "x": 200, "y": 150}
{"frame": 5, "call": "SceneLink.open"}
{"frame": 7, "press": "Go"}
{"frame": 8, "quit": true}
{"frame": 9, "press": "Go"}
)");
    // A snapshot shows the state at the end of its frame: at frame 3 the release has already led
    // to scene 1.
    const json r = report(
        {"--frames", "50", "--input", "input.jsonl", "--report-at", "2", "--report-at", "3"});
    // The release on the button opens scene 1 at the end of frame 3; the call in scene 1 reaches
    // its first SceneLink (back to 0); the press opens 1 again; the quit ends frame 8.
    EXPECT_EQ(r["sceneLoads"], json::array({0, 1, 0, 1}));
    // Frames count from 0, so quitting in frame 8 makes nine frames out of the 50 asked for. The
    // press in frame 9 is never acted on, or the history would have a fifth load.
    EXPECT_EQ(r["frames"], 9);
    ASSERT_EQ(r["snapshots"].size(), 2u);
    EXPECT_EQ(r["snapshots"][0]["frame"], 2);
    EXPECT_EQ(r["snapshots"][0]["scene"], 0);
    EXPECT_EQ(r["snapshots"][1]["frame"], 3);
    EXPECT_EQ(r["snapshots"][1]["scene"], 1);
    EXPECT_FALSE(r["snapshots"][0].contains("snapshots"));
}

TEST_F(AppHeadless, EditorEventsMoveCopyAndChangeObjects) {
    // Events of one frame act in the order of their lines: the third renames Holder, and the
    // fourth can find it only by the new name. That last event also takes it out from under Floor,
    // so its path is "Keeper" again.
    write("input.jsonl", R"({"frame": 1, "move": "Holder", "position": [1, 2, 3]}
{"frame": 1, "copy": "Box", "position": [5, 6, 7]}
{"frame": 1, "set": "Holder", "name": "Keeper", "tag": "Enemy", "layer": "Player", "parent": "Floor"}
{"frame": 1, "set": "Keeper", "parent": null}
)");
    const json r =
        report({"--scene", "1", "--frames", "3", "--input", "input.jsonl", "--report-at", "1"});
    // Read at the end of the frame of the edits, before two more frames can move the objects.
    const json& atOne = r["snapshots"][0];
    const json keeper = behaviourOf(atOne, "Keeper");
    ASSERT_FALSE(keeper.is_null()) << atOne["behaviours"];
    EXPECT_EQ(keeper["tag"], "Enemy");
    EXPECT_EQ(keeper["layer"], "Player");
    EXPECT_EQ(keeper["position"], json::array({1, 2, 3}));
    // The blueprint keeps the name from the scene file, whatever the object is called later.
    EXPECT_EQ(keeper["blueprint"], "Holder");
    // The copy shares the path "Box" with its original and is listed after it, hence nth = 1.
    const json copy = behaviourOf(atOne, "Box", 1);
    ASSERT_FALSE(copy.is_null()) << atOne["behaviours"];
    EXPECT_EQ(copy["position"], json::array({5, 6, 7}));
    EXPECT_EQ(copy["blueprint"], "Box");
    EXPECT_EQ(copy["fields"], json({{"index", 0}}));
}

TEST_F(AppHeadless, SkippedEventsAreListedWithTheirLineAndWhy) {
    write("input.jsonl", R"({"frame": 1, "press": "Box"}
{"frame": 1, "move": "Nothing", "position": [0, 0, 0]}
{"frame": 2, "call": "SoundSource.play"}
{"frame": 0, "set": "Box", "parent": "Box"}
{"frame": 2, "press": "Floor/Nothing"}
)");
    const json r = report({"--scene", "1", "--frames", "3", "--input", "input.jsonl"});
    EXPECT_EQ(r["skipped"], json::parse(R"([
        {"line": 4, "frame": 0, "reason": "Box cannot go under itself"},
        {"line": 1, "frame": 1, "reason": "Box has no active, interactable button"},
        {"line": 2, "frame": 1, "reason": "no object \"Nothing\""},
        {"line": 3, "frame": 2, "reason": "no active SoundSource in the scene"},
        {"line": 5, "frame": 2, "reason": "no object \"Floor/Nothing\""}])"));
}

TEST_F(AppHeadless, TheSameRunGivesTheSameReport) {
    write("input.jsonl", R"({"frame": 10, "copy": "Box", "position": [0.5, 4, 0]}
{"frame": 20, "pointer": "down", "x": 10, "y": 10}
{"frame": 21, "pointer": "up", "x": 30, "y": 900}
)");
    // The inputs touch what could make runs differ: the seed, falling bodies, a copy made during
    // play and the pointer. The snapshot at 45 also compares the middle of the run.
    const std::vector<std::string> args = {"--scene",     "1", "--frames", "90",
                                           "--seed",      "7", "--input",  "input.jsonl",
                                           "--report-at", "45"};
    const json first = report(args);
    EXPECT_EQ(withoutWallTime(report(args)), withoutWallTime(first));
}

TEST_F(AppHeadless, ARecordingReplaysTheRunExactly) {
    write("input.jsonl", R"({"frame": 2, "pointer": "down", "x": 200, "y": 150}
{"frame": 3, "pointer": "up", "x": 200, "y": 150}
{"frame": 30, "copy": "Box", "position": [0.25, 4, 0]}
{"frame": 31, "press": "Nowhere"}
{"frame": 40, "axis": "Horizontal", "value": -0.5}
{"frame": 500, "key": "left"}
)");
    const json played =
        report({"--frames", "80", "--input", "input.jsonl", "--record", "rec.jsonl"});
    const json replayed = report({"--frames", "80", "--input", "rec.jsonl"});
    EXPECT_EQ(withoutWallTime(replayed), withoutWallTime(played));
    EXPECT_EQ(played["sceneLoads"], json::array({0, 1}));
    // The recording holds what the run received: the event after its last frame never came.
    const std::string recording = read("rec.jsonl");
    // One line for each event: six were given, and the one for frame 500 lies beyond the 80
    // frames.
    EXPECT_EQ(std::count(recording.begin(), recording.end(), '\n'), 5) << recording;
}

TEST_F(AppHeadless, SetWritesTheStoreAndPrefsKeepsItOnDisk) {
    // Without --prefs the values last for this process only.
    EXPECT_EQ(report({"--frames", "1", "--set", "money=5", "--set", "hi0=-3"})["prefs"],
              json({{"hi0", -3}, {"money", 5}}));
    EXPECT_EQ(report({"--frames", "1", "--prefs", "store.sqlite3", "--set", "money=7"})["prefs"],
              json({{"money", 7}}));
    // Nothing is set here, so the 7 can only come from the file written by the run before.
    EXPECT_EQ(report({"--frames", "1", "--prefs", "store.sqlite3"})["prefs"], json({{"money", 7}}));
    // An empty store again: neither the first run nor the store file reaches a run that does not
    // name it.
    EXPECT_EQ(report({"--frames", "1"})["prefs"], json::object());
}

TEST_F(AppHeadless, TheStoreTracesCommitsOnStderrOnlyWhenAskedAndNeverInTheLog) {
    const std::vector<std::string> args{"--headless", "--frames",      "1",
                                        "--prefs",    "store.sqlite3", "--set",
                                        "money=7",    "--report",      "--verbose"};
    // The started process inherits the variable. It is removed right after the run, so that
    // neither the plain run nor later tests trace.
    setenv("LANESHIFT_STORE_TRACE", "1", 1);
    const test::Outcome traced = run(args);
    unsetenv("LANESHIFT_STORE_TRACE");
    const test::Outcome plain = run(args);

    // Both lines are searched as one text, so the commit has to follow its write directly.
    EXPECT_NE(traced.err.find("[store-trace] write money=7\n[store-trace] committed money=7\n"),
              std::string::npos)
        << traced.err;
    // The plain run is verbose as well, which shows that --verbose alone does not turn the trace
    // on.
    EXPECT_EQ(plain.err.find("store-trace"), std::string::npos) << plain.err;
    for (const char* key : {"log", "warnings"}) {
        // Each list is searched as dumped text, so the trace would be found in whichever entry it
        // stood.
        EXPECT_EQ(traced.report()[key].dump().find("store-trace"), std::string::npos) << key;
    }
}

}  // namespace
}  // namespace laneshift
