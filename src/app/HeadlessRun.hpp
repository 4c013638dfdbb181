#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <set>

#include "app/BalanceWatch.hpp"
#include "app/Bot.hpp"
#include "app/CommandLine.hpp"
#include "app/EventApplier.hpp"
#include "app/InputRecorder.hpp"
#include "app/InputScript.hpp"
#include "platform/Engine.hpp"
#include "platform/Settings.hpp"

namespace laneshift {

// The game without a window on a simulated clock: each frame lasts exactly 1/F s, input comes
// from a script, and the report describes the run as it ended.
class HeadlessRun {
public:
    // Reads every file the run needs and sets the engine up; throws AppError.
    HeadlessRun(const HeadlessOptions& options, const Settings& settings);

    // Creates the first scene and plays the frames; throws AppError when the first scene is
    // missing or broken. The report, when asked for, goes to stdout.
    void play();
    // Called after every frame (the screenshot's renderer takes up what was played there).
    void setAfterFrame(std::function<void(Engine&)> hook) { afterFrame_ = std::move(hook); }
    // The engine, as the last frame left it once `play` returns.
    Engine& engine() { return engine_; }

private:
    void setUpEngine();
    void start();
    // The input phase's feed: this frame's events, applied and recorded.
    void feed();
    void apply(const InputEvent& event);
    bool moreFrames();
    double frameSeconds();
    Json report();

    const HeadlessOptions& options_;
    InputScript script_;
    std::optional<InputRecorder> recorder_;
    Engine engine_;
    EventApplier applier_{engine_};
    Bot bot_;
    std::optional<BalanceWatch> balance_;
    std::set<std::int64_t> snapshotFrames_;
    Json skipped_ = Json::array();
    Json snapshots_ = Json::array();
    std::chrono::steady_clock::time_point started_;
    std::function<void(Engine&)> afterFrame_;
};

}  // namespace laneshift
