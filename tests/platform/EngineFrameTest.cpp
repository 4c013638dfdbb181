// The frame's order of calls, time, routines and delayed calls, on the real engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// Recorder and Caller both write here, and the fixture clears it before each test, so a test sees
// just its own calls in the order they came.
std::vector<std::string> calls;

// Writes every hook the engine calls into `calls`, prefixed with its object's name.
class Recorder : public Component {
public:
    // Seconds until `ping`. The value from the scene text has to be in place before onCreate,
    // which already uses it.
    float delay = 0;
    FIELDS(Recorder, delay)
    METHODS(Recorder, ping)

    void onCreate() override {
        // The routine starts running inside start(), but it waits before its first note, so
        // creation leaves just "create" in the list. With a delay of 0 the call comes in frame 0,
        // after onFrame and before the routine resumes.
        note("create");
        start(everyFrame());
        callLater("ping", delay);
    }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void onPhysicsStep() override { note("physics"); }
    void onDestroy() override { note("destroy"); }
    void ping() { note("call"); }

private:
    void note(const std::string& what) { calls.push_back(object().name() + ":" + what); }
    Routine everyFrame() {
        // The loop has no end of its own; the routine goes when its component does.
        for (;;) {
            co_await nextFrame();
            note("routine");
        }
    }
};

class EngineFrame : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    Engine engine;
};

TEST_F(EngineFrame, CallsHooksInThePhaseOrder) {
    test::loadText(engine, R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})");
    EXPECT_EQ(calls, (std::vector<std::string>{"A:create"}));
    calls.clear();
    // The delayed call is made once, so "A:call" is missing from the second frame, while the
    // routine resumes in both. Physics comes before onFrame.
    test::runFrames(engine, 2);
    // Frame 0 holds no physics step (1/60 < 0.02); frame 1 holds one.
    EXPECT_EQ(calls, (std::vector<std::string>{"A:start", "A:frame", "A:call", "A:routine",
                                               "A:physics", "A:frame", "A:routine"}));
}

TEST_F(EngineFrame, CreatesInFileOrderAndStartsAfterEveryCreation) {
    test::loadText(engine, R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder"}],
         "children": [{"name": "B", "components": [{"type": "Recorder"}]}]},
        {"name": "C", "components": [{"type": "Recorder"}, {"type": "Recorder"}]}]})");
    test::runFrames(engine, 1);
    // Four creations and four starts make the first 8 entries. B, a child of A, comes before C,
    // and the two components of C each get their own hooks. The rest of the frame is left out, as
    // its order is tested above.
    const std::vector<std::string> head(calls.begin(), calls.begin() + 8);
    EXPECT_EQ(head, (std::vector<std::string>{"A:create", "B:create", "C:create", "C:create",
                                              "A:start", "B:start", "C:start", "C:start"}));
}

TEST_F(EngineFrame, TimeScaleZeroStopsPhysicsWaitsAndCallsButNotFrames) {
    test::loadText(
        engine,
        R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "delay": 0.5}]}]})");
    engine.time().setScale(0);
    // At 60 fps this is 10 s of real time, twenty times the 0.5 s delay, so a delayed call
    // counting real time would show.
    test::runFrames(engine, 600);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "A:frame"), 600);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "A:physics"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "A:call"), 0);
    EXPECT_EQ(engine.time().gameTime(), 0.0);
    engine.time().setScale(1);
    // Game time still stands at 0 here, so 30 frames are exactly the 0.5 s that the call waits
    // for.
    test::runFrames(engine, 30);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "A:call"), 1);
}

TEST_F(EngineFrame, PhysicsStepsFollowGameTimeExactly) {
    test::loadText(engine, R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})");
    struct Case {
        double fps;
        int frames;
        long steps;
    };
    // The same engine runs on through the three rates, so the expected count adds up: 50, 100,
    // then 250. Rounding lost at a change of rate would show as a step too many or too few.
    long total = 0;
    for (const Case c : {Case{60, 60, 50}, Case{45, 45, 50}, Case{144, 144 * 3, 150}}) {
        test::runFrames(engine, c.frames, c.fps);
        total += c.steps;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "A:physics"), total) << c.fps << " fps";
    }
}

// A routine that adds 0.004 a step and waits 0.021 s between steps, ending once it reaches 1.
class Stepper : public Component {
public:
    FIELDS(Stepper)
    int steps = 0;
    std::int64_t lastFrame = -2;
    void onCreate() override { start(run()); }

private:
    Routine run() {
        float x = 0;
        for (;;) {
            // The step is counted before the check for the end, so the final pass, which adds
            // nothing, counts as well: 250 additions of 0.004 give 251 steps.
            ++steps;
            lastFrame = time().frame();
            if (x >= 1) co_return;
            x += 0.004f;
            co_await wait(0.021);
        }
    }
};

TEST_F(EngineFrame, WaitsEndOnFrameBoundaries) {
    auto& scene = test::loadText(
        engine, R"({"objects": [{"name": "S", "components": [{"type": "Stepper"}]}]})");
    auto* stepper = scene.find("S")->get<Stepper>();
    test::runFrames(engine, 60 * 20);
    // The first step runs in onCreate, before frame 0. The 250 waits take two frames each, 500 in
    // all, so the last step falls in frame 499.
    EXPECT_EQ(stepper->steps, 251);
    // Each wait of 0.021 s spans two frames at 60 fps: the last step comes at 8.33 s, not 5.25 s.
    EXPECT_EQ(stepper->lastFrame, 499);

    Engine paused;
    auto& still = test::loadText(
        paused, R"({"objects": [{"name": "S", "components": [{"type": "Stepper"}]}]})");
    paused.time().setScale(0);
    test::runFrames(paused, 1000);
    // The one step is the one made during creation; with the time scale at 0 the first wait
    // doesn't end.
    EXPECT_EQ(still.find("S")->get<Stepper>()->steps, 1);
}

int framesAlive = 0;
// Counts itself in and out, so `framesAlive` is the number of routine frames that hold a guard and
// aren't freed yet.
struct FrameGuard {
    FrameGuard() { ++framesAlive; }
    ~FrameGuard() { --framesAlive; }
};

// A routine that notes when it runs; its frame holds a guard, so a freed frame shows.
class Waiter : public Component {
public:
    FIELDS(Waiter)
    METHODS(Waiter, stopAllRoutines)
    int beforeWait = 0, afterWait = 0;
    void onCreate() override { start(run()); }

private:
    Routine run() {
        // As a local of the coroutine the guard lives in its frame and is destroyed with it, even
        // when the routine is dropped in the middle of a wait.
        FrameGuard guard;
        ++beforeWait;
        co_await wait(1);
        ++afterWait;
        // The long wait keeps the routine suspended past the end of the test, so the guard of
        // "Kept" is still alive when the others are counted.
        co_await wait(100);
    }
};

TEST_F(EngineFrame, RoutinesRunAtOnceAndEndWithTheirComponentFreeingTheirFrames) {
    framesAlive = 0;
    auto& scene = test::loadText(engine, R"({"objects": [
        {"name": "Destroyed", "components": [{"type": "Waiter"}]},
        {"name": "Stopped", "components": [{"type": "Waiter"}]},
        {"name": "Deactivated", "components": [{"type": "Waiter"}]},
        {"name": "Kept", "components": [{"type": "Waiter"}]}]})");
    // No frame has run yet, so start() itself must have run each routine up to its first wait.
    for (const char* name : {"Destroyed", "Stopped", "Deactivated", "Kept"})
        EXPECT_EQ(scene.find(name)->get<Waiter>()->beforeWait, 1) << name;
    EXPECT_EQ(framesAlive, 4);
    auto* kept = scene.find("Kept")->get<Waiter>();
    auto* stopped = scene.find("Stopped")->get<Waiter>();
    auto* deactivated = scene.find("Deactivated")->get<Waiter>();
    scene.find("Destroyed")->destroy();
    stopped->stopAllRoutines();
    scene.find("Deactivated")->setActive(false);
    // The first wait of 1 s needs 60 frames, so at 61 it has ended for the routine that was left
    // alone.
    test::runFrames(engine, 61);
    EXPECT_EQ(framesAlive, 1);
    EXPECT_EQ(kept->afterWait, 1);
    EXPECT_EQ(stopped->afterWait, 0);
    EXPECT_EQ(deactivated->afterWait, 0);
    // Replacing the scene destroys "Kept" while its routine is suspended, and that frame must be
    // freed too.
    engine.setScene(std::make_unique<Scene>(engine));
    EXPECT_EQ(framesAlive, 0);
}

// Requests delayed calls with the given delays; each call notes its name.
class Caller : public Component {
public:
    FIELDS(Caller)
    METHODS(Caller, a, b, c, d)
    void onCreate() override {
        // The requests are out of due order on purpose. At 0.3 s "b" was asked for before the
        // second "a", at 0.5 s "c" before "d". The two requests for "a" stay separate and both
        // run.
        callLater("c", 0.5);
        callLater("a", 0.1);
        callLater("d", 0.5);
        callLater("b", 0.3);
        callLater("a", 0.3);
    }
    void a() { calls.push_back("a@" + std::to_string(time().frame())); }
    void b() { calls.push_back("b@" + std::to_string(time().frame())); }
    void c() { calls.push_back("c@" + std::to_string(time().frame())); }
    void d() {
        calls.push_back("d@" + std::to_string(time().frame()));
        callLater("d", 0);  // requested during the pass: runs at the next frame end
    }
};

TEST_F(EngineFrame, DelayedCallsRunInDueOrderTiesInRequestOrder) {
    test::loadText(engine, R"({"objects": [{"name": "C", "components": [{"type": "Caller"}]}]})");
    // The 31 frames are 0 to 30, which leaves room for the call that "d" requests in frame 29. A
    // call run again within the same pass would show as a second "d@29", or never finish.
    test::runFrames(engine, 31);
    // 0.1 s is frame 5, 0.3 s frame 17, 0.5 s frame 29 (the clock starts at 1/60 in frame 0).
    EXPECT_EQ(calls, (std::vector<std::string>{"a@5", "b@17", "a@17", "c@29", "d@29", "d@30"}));
}

TEST_F(EngineFrame, DelayedCallsKeepRunningWhileTheObjectIsInactive) {
    auto& scene = test::loadText(
        engine,
        R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "delay": 0.2}]}]})");
    scene.find("A")->setActive(false);
    // The call is due after 12 frames, well within the 30. The object was inactive before its
    // first frame, so no "A:frame" appears at all.
    test::runFrames(engine, 30);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "A:call"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "A:frame"), 0);
}

TEST_F(EngineFrame, UnscaledTimersFireAtTimeScaleZero) {
    engine.time().setScale(0);
    int fired = 0;
    engine.timers().after(1.0, [&] { ++fired; });
    // At 60 fps the timer of 1 s is one frame short after 59 frames and fires in the 60th.
    test::runFrames(engine, 59);
    EXPECT_EQ(fired, 0);
    test::runFrames(engine, 1);
    EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace laneshift
