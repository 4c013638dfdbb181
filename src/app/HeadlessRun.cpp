/*
 * Plays the game without a window on simulated time and can print a JSON report at the end. The
 * constructor prepares the engine and the optional script, recorder and balance tracker; `play`
 * loads the first scene and then runs frames until a limit or the game's end. Input comes in
 * through the feed callback, which applies the script's due events and then the bot's. Skipped
 * events and snapshots gather along the way and go into the report.
 */
#include "app/HeadlessRun.hpp"

#include <cstdio>

#include "app/ReportWriter.hpp"
#include "app/StartUp.hpp"
#include "platform/ScriptedAds.hpp"

namespace laneshift {

HeadlessRun::HeadlessRun(const HeadlessOptions& options, const Settings& settings)
    : options_(options), snapshotFrames_(options.reportAt.begin(), options.reportAt.end()) {
    setUpGame(engine_, options, settings, RunClock::Simulated);
    if (!options.input.empty()) script_ = InputScript::read(options.input);
    if (!options.record.empty()) recorder_.emplace(options.record);
    if (options.balance) balance_.emplace(engine_);
    setUpEngine();
}

void HeadlessRun::setUpEngine() {
    engine_.scenes().setDeterministic(true);
    // An ads mode name that is not recognised counts as none.
    engine_.ads().useBackend(std::make_unique<ScriptedAds>(
        engine_.ads(), AdScript::forMode(adsModeNamed(options_.ads).value_or(AdsMode::None))));
    // The callback holds `this`, so the run must stay at its address while the engine may call it.
    engine_.setInputFeed([this] { feed(); });
}

void HeadlessRun::play() {
    started_ = std::chrono::steady_clock::now();
    start();
    while (moreFrames()) {
        engine_.frame(frameSeconds());
        if (afterFrame_) afterFrame_(engine_);
        if (balance_) balance_->afterFrame();
        // Taken after the balance tracker has seen the frame, so a snapshot's runs include it, and
        // before the check for the end, so the last frame can have one too.
        if (snapshotFrames_.count(engine_.time().frame())) {
            Json snapshot = report();
            snapshot["frame"] = engine_.time().frame();
            snapshots_.push_back(std::move(snapshot));
        }
        if (engine_.finished()) break;
    }
    if (recorder_) recorder_->finish();
    if (!options_.report) return;
    Json out = report();
    out["snapshots"] = std::move(snapshots_);
    // Printed on one line; bytes that are not valid UTF-8 are replaced, where the default would
    // throw.
    std::puts(out.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
}

void HeadlessRun::start() {
    // Preferences are set before the scene loads, so its start-up code already sees them.
    for (const auto& [key, value] : options_.sets) engine_.prefs().setInt(key, value);
    startFirstScene(engine_, options_.scene);
}

void HeadlessRun::feed() {
    for (const InputEvent& event : script_.due(engine_.time().frame())) apply(event);
    // The bot's swipes are recorded like the script's, so a recording replays its run.
    if (options_.bot)
        for (const InputEvent& event : bot_.due(engine_)) apply(event);
}

void HeadlessRun::apply(const InputEvent& event) {
    // Recorded before it is applied, so an event that ends up skipped is in the recording as well.
    if (recorder_) recorder_->write(event);
    if (auto reason = applier_.apply(event))
        skipped_.push_back(
            {{"line", event.line}, {"frame", event.frame}, {"reason", std::move(*reason)}});
}

// A frame limit wins over a time limit, and one of them must be set. With 3 frames the loop goes
// on at frame 1 and stops at frame 2. The tolerance absorbs rounding: sixty steps of 1/60 may add
// up to slightly under 1 and would otherwise cost an extra frame.
bool HeadlessRun::moreFrames() {
    const Time& time = engine_.time();
    if (options_.frames) return time.frame() + 1 < *options_.frames;
    return time.unscaledTime() + kTimeTolerance < *options_.seconds;
}

// Without a fixed rate the target is read again for each frame, so a change the game makes takes
// effect on the next one.
double HeadlessRun::frameSeconds() {
    return 1.0 / (options_.fps ? *options_.fps : engine_.time().targetFrameRate());
}

Json HeadlessRun::report() {
    Json out = ReportWriter(engine_).state();
    // Real time since `play` began, so it differs between runs that are otherwise equal.
    out["wallSeconds"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    out["skipped"] = skipped_;
    if (balance_) out["runs"] = balance_->runs();
    return out;
}

}  // namespace laneshift
