#pragma once

// src/platform/DemoAds.hpp: the advertising of the game in the window, played in the engine.
// A full-screen advertisement is an overlay that the front end draws from `overlay()` (the
// game stands at time scale 0 meanwhile; the countdown runs on unscaled timers), and a loaded
// banner is a strip along the bottom of the screen (`bannerShown()`). The front end forwards a
// press on an overlay button with `press(index)`; the service reports it at the next frame.
//
//   auto demo = std::make_unique<DemoAds>(engine.ads(), DemoAdSettings::from(settings));
//   DemoAds& ads = *demo;
//   engine.ads().useBackend(std::move(demo));

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/AdBackend.hpp"

namespace laneshift {

class Advertising;
class Settings;

// The demo services' fill rate and timings.
struct DemoAdSettings {
    double loadSeconds = 1.0;          // a load is answered after this much unscaled time
    double fillRate = 1.0;             // the chance that a load succeeds, 0 to 1
    double interstitialSeconds = 5.0;  // an interstitial closes by itself after this
    double rewardedSeconds = 15.0;     // a rewarded video ends after this

    // From "adDemoLoadSeconds", "adDemoFillRate", "adDemoInterstitialSeconds" and
    // "adDemoRewardedSeconds".
    static DemoAdSettings from(const Settings& settings);
};

// What a button of the overlay does when pressed.
enum class AdButtonAction {
    Close,  // ends the advertisement now: an interstitial closes, a rewarded video reports
            // closed (first service) or skipped (second), with no reward
    Leave,  // the rewarded video reports leaving the application (first service)
};

struct AdOverlayButton {
    std::string label;  // "Close", "Leave"
    AdButtonAction action;
};

// The full-screen advertisement being played: what the front end draws over the game.
struct AdOverlay {
    std::string kind;  // kInterstitial or kRewarded
    int service = 1;   // which service shows it
    std::string words = "Advertisement";
    int secondsLeft = 0;                   // the countdown, whole seconds, rounded up
    std::vector<AdOverlayButton> buttons;  // in drawing order, left to right
};

class DemoAds final : public AdBackend {
public:
    DemoAds(Advertising& ads, DemoAdSettings settings);

    void load(AdJob job) override;
    void show(AdJob job) override;
    // The demo's second service is ready once its first load time has passed.
    bool secondReady() const override;

    // The advertisement on screen, if any; read-only for the front end.
    const std::optional<AdOverlay>& overlay() const { return overlay_; }
    // A loaded banner of the current scene shows; the front end draws a strip at the bottom.
    bool bannerShown() const;
    // The words on the banner strip.
    static constexpr const char* kBannerWords = "Advertisement";
    // Presses the overlay's button at `index` (in `overlay()->buttons`); nothing without one.
    void press(std::size_t index);

private:
    void scheduleTick();
    void tick();
    void finish(std::int64_t frame);
    void end(AdButtonAction action, std::int64_t frame);
    void stop(const std::vector<AdReport>& reports, std::int64_t frame);

    Advertising& ads_;
    DemoAdSettings settings_;
    std::mt19937 fill_;
    std::optional<AdOverlay> overlay_;
    std::optional<AdJob> playing_;
    double remaining_ = 0;          // unscaled seconds left of the advertisement playing
    std::uint64_t generation_ = 0;  // tells a stale countdown tick from the current one
    // Timers outlive a replaced backend: they hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace laneshift
