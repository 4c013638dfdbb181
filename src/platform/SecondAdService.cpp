/*
 * Passes the game's calls for the second advertising service to the current backend and records
 * them in Advertising. The callback in the options decides the kind of advertisement, and the
 * backend's reports are narrowed to the three outcomes a callback can take.
 */
#include "platform/SecondAdService.hpp"

#include "platform/Advertising.hpp"

namespace laneshift {

namespace {

std::optional<ShowResult> resultOf(AdReport report) {
    switch (report) {
        case AdReport::Finished:
            return ShowResult::Finished;
        case AdReport::Skipped:
            return ShowResult::Skipped;
        case AdReport::Failed:
            return ShowResult::Failed;
        default:
            // Progress reports such as Opening are no outcome, so the callback is not run for
            // them.
            return std::nullopt;
    }
}

}  // namespace

void SecondAdService::initialize(const std::string& gameId, bool testMode) {
    AdCall call;
    call.service = 2;
    call.op = "init";
    call.kind = "game";
    call.unit = gameId;
    call.testMode = testMode;
    ads_.record(std::move(call));
}

bool SecondAdService::isReady() const { return ads_.backend().secondReady(); }

void SecondAdService::show(const std::string& placement) { show(placement, ShowOptions{}); }

void SecondAdService::show(const std::string& placement, const ShowOptions& options) {
    const char* kind = options.resultCallback ? kRewarded : kInterstitial;
    AdCall call;
    call.service = 2;
    call.op = "show";
    call.kind = kind;
    call.placement = placement;
    ads_.record(std::move(call));
    // The request is already recorded by now, so one made too early leaves a "show" entry but no
    // shown one.
    if (!isReady()) return;
    ads_.recordShown(2, kind, placement);
    Engine& engine = ads_.engine();
    // The callback is copied because the options may be gone when the report arrives; the engine
    // is held by reference and must outlive it.
    ads_.backend().show(
        {2, kind, placement, [callback = options.resultCallback, &engine](AdReport report) {
             const auto result = resultOf(report);
             if (result && callback && callback->alive(engine)) (*callback)(*result);
         }});
}

}  // namespace laneshift
