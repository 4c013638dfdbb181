/*
 * Plays back advertising answers from an AdScript, so a run needs no real advertising service. A
 * mode name becomes an AdsMode through one table, forMode turns the mode into a script, and load
 * and show turn the script's reports into callbacks posted to later frames. The frame count comes
 * from the shared Advertising object, so a caller gets no report from inside its own call.
 */
#include "platform/ScriptedAds.hpp"

#include <array>
#include <utility>

#include "platform/Advertising.hpp"

namespace laneshift {

namespace {

// The size must match the entries: a spare slot would hold a null name, which adsModeNamed would
// then compare.
constexpr std::array<std::pair<const char*, AdsMode>, 7> kModes{{
    {"none", AdsMode::None},
    {"finish", AdsMode::Finish},
    {"closed", AdsMode::Closed},
    {"leave", AdsMode::Leave},
    {"second", AdsMode::Second},
    {"skip", AdsMode::Skip},
    {"fail", AdsMode::Fail},
}};

// Everything loads and every advertisement plays to its end.
AdScript finishing() {
    using enum AdReport;
    AdScript script;
    script.firstLoad = Loaded;
    script.interstitialShow = {Opening, Closed};
    script.rewardedShow = {Opening, Started, Rewarded, Closed};
    script.secondReady = true;
    script.secondResult = Finished;
    return script;
}

// The first service fails every load; the second is ready and reports `result`.
AdScript secondOnly(AdReport result) {
    // Both show lists of the first service stay empty, so showing through it would report nothing.
    AdScript script;
    script.firstLoad = AdReport::FailedToLoad;
    script.secondReady = true;
    script.secondResult = result;
    return script;
}

}  // namespace

std::optional<AdsMode> adsModeNamed(std::string_view name) {
    for (const auto& [modeName, mode] : kModes)
        if (name == modeName) return mode;
    return std::nullopt;
}

std::string adsModeNames() {
    std::string out;
    for (const auto& [modeName, mode] : kModes)
        out += (out.empty() ? "" : ", ") + std::string(modeName);
    return out;
}

AdScript AdScript::forMode(AdsMode mode) {
    using enum AdReport;
    AdScript script;
    switch (mode) {
        case AdsMode::None:
            // The default script leaves the first service's loads unanswered and the second
            // service not ready.
            break;
        case AdsMode::Finish:
            script = finishing();
            break;
        case AdsMode::Closed:
            script = finishing();
            // Closing without Rewarded is the one difference from Finish; interstitials play as
            // they do there.
            script.rewardedShow = {Opening, Closed};
            break;
        case AdsMode::Leave:
            script = finishing();
            script.rewardedShow = {Opening, LeftApplication};
            break;
        case AdsMode::Second:
            script = secondOnly(Finished);
            break;
        case AdsMode::Skip:
            script = secondOnly(Skipped);
            break;
        case AdsMode::Fail:
            script = secondOnly(Failed);
            break;
    }
    return script;
}

void ScriptedAds::load(AdJob job) {
    // The second service loads by itself; only the first is asked.
    if (!script_.firstLoad) return;
    const AdReport answer = *script_.firstLoad;
    // A load has a single answer, so the callback can be moved; show copies it for each report.
    ads_.post(ads_.frame() + 1, [report = std::move(job.report), answer] { report(answer); });
}

void ScriptedAds::show(AdJob job) {
    std::vector<AdReport> reports;
    if (job.service == 2)
        reports = {script_.secondResult};
    else
        reports = job.kind == kRewarded ? script_.rewardedShow : script_.interstitialShow;
    // With frame 10, four reports and framesBetween 1, the callbacks fall on frames 11, 12, 13 and
    // 14.
    std::int64_t due = ads_.frame() + 1;
    for (AdReport answer : reports) {
        ads_.post(due, [report = job.report, answer] { report(answer); });
        due += script_.framesBetween;
    }
}

}  // namespace laneshift
