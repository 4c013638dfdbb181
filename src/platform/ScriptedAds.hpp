#pragma once

// src/platform/ScriptedAds.hpp: the advertising answered by a script, for tests and headless
// runs (`--ads MODE`). A load is answered on the next frame; once an advertisement is shown, its
// first report comes on the next frame and each further one `framesBetween` frames after the one
// before it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AdBackend.hpp"

namespace laneshift {

class Advertising;

// The `--ads` modes.
enum class AdsMode { None, Finish, Closed, Leave, Second, Skip, Fail };

// The mode called `name`, or nothing.
std::optional<AdsMode> adsModeNamed(std::string_view name);
// "none, finish, closed, leave, second, skip, fail", for messages.
std::string adsModeNames();

// What the scripted services answer.
struct AdScript {
    // The first service's loads: Loaded, FailedToLoad, or nothing (never answered).
    std::optional<AdReport> firstLoad;
    std::vector<AdReport> interstitialShow;  // the first service's interstitial, once shown
    std::vector<AdReport> rewardedShow;      // the first service's rewarded video, once shown
    bool secondReady = false;
    AdReport secondResult = AdReport::Finished;  // Finished, Skipped or Failed
    int framesBetween = 1;                       // frames between the reports of one show

    static AdScript forMode(AdsMode mode);
};

class ScriptedAds final : public AdBackend {
public:
    ScriptedAds(Advertising& ads, AdScript script) : ads_(ads), script_(std::move(script)) {}

    void load(AdJob job) override;
    void show(AdJob job) override;
    bool secondReady() const override { return script_.secondReady; }
    const AdScript& script() const { return script_; }

private:
    Advertising& ads_;
    AdScript script_;
};

}  // namespace laneshift
