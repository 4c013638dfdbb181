#pragma once

// src/platform/AdBackend.hpp: what answers the advertising services' loads and shows (the
// scripted services of tests and headless runs, the demo services of the window).

#include <functional>
#include <string>

namespace laneshift {

// Everything a service can report about one advertisement.
enum class AdReport {
    Loaded,
    FailedToLoad,
    Opening,
    Started,
    Rewarded,
    Closed,
    LeftApplication,
    Finished,  // the second service's outcomes
    Skipped,
    Failed,
};

// The advertisement kinds, as the report names them.
inline constexpr const char* kInterstitial = "interstitial";
inline constexpr const char* kBanner = "banner";
inline constexpr const char* kRewarded = "rewarded";

// One load or show to answer: what it is, and where its reports go. `report` acts at once, so a
// backend calls it only at the start of a frame (through Advertising::post or an unscaled timer).
struct AdJob {
    int service = 1;   // 1 or 2
    std::string kind;  // kInterstitial, kBanner or kRewarded
    std::string unit;  // the ad unit (first service) or the placement (second)
    std::function<void(AdReport)> report;
};

// Decides what the services answer and when.
class AdBackend {
public:
    virtual ~AdBackend() = default;
    // Answers a load with Loaded or FailedToLoad, or never.
    virtual void load(AdJob job) = 0;
    // Plays a shown advertisement: the first service's events in order (an interstitial: Opening,
    // Closed; a rewarded video: Opening, Started, Rewarded, Closed or LeftApplication), or the
    // second service's outcome (Finished, Skipped, Failed).
    virtual void show(AdJob job) = 0;
    // The second service can show an advertisement now.
    virtual bool secondReady() const = 0;
};

}  // namespace laneshift
