#pragma once

#include <memory>
#include <string>

#include "platform/Advertising.hpp"
#include "platform/FirstAdService.hpp"
#include "platform/Time.hpp"

namespace laneshift {

// A scene's advertising of the first service, for the behaviour that owns it: the banner and the
// interstitial (created, loaded, shown, destroyed), and the run's rewarded video; the owner's
// handlers are attached and detached here. The advertisements stay in the owner's fields, which
// this fills in.
class SceneAds {
public:
    // The owner's handlers of the interstitial's three events.
    struct InterstitialHandlers {
        AdEventHandler loaded, opening, closed;
    };
    // The owner's handlers of the rewarded video's seven events.
    struct RewardedHandlers {
        AdEventHandler loaded, failedToLoad, opening, started, rewarded, closed, leftApplication;
    };

    SceneAds(std::shared_ptr<InterstitialAd>& interstitial, std::shared_ptr<BannerView>& banner)
        : interstitial_(interstitial), banner_(banner) {}
    SceneAds(const SceneAds&) = delete;
    SceneAds& operator=(const SceneAds&) = delete;

    // The identifiers the owner's scene left out are the settings'.
    static void takeSettings(const AdIdentifiers& settings, std::string& appId,
                             std::string& interstitialUnit, std::string& bannerUnit);

    // Creates and loads the interstitial, then attaches `handlers`.
    void requestInterstitial(FirstAdService& service, const std::string& unit,
                             const InterstitialHandlers& handlers);
    // Creates and loads the banner at the bottom of the screen.
    void requestBanner(FirstAdService& service, const std::string& unit);
    // Shows the interstitial when it has loaded.
    bool showInterstitial();
    void destroyInterstitial();
    void destroyBanner();
    void detachInterstitial();
    // The end of the owner: a created interstitial is destroyed, then its handlers detached.
    void leave();

    // Attaches `handlers` to the service's one rewarded video, and returns the video.
    RewardBasedVideoAd& attachRewarded(FirstAdService& service, const RewardedHandlers& handlers);
    void requestRewarded(const std::string& unit);
    // Shows a loaded rewarded video with the game frozen.
    bool showRewarded(Time& time);
    void detachRewarded();

private:
    using Change = void (AdEvent::*)(const AdEventHandler&);
    void changeInterstitial(Change change);
    void changeRewarded(Change change);
    AdRequest AdRequestBuild() const { return AdRequest{}; }
    AdRequest AdRequestBannerBuild() const { return AdRequest{}; }

    std::shared_ptr<InterstitialAd>& interstitial_;
    std::shared_ptr<BannerView>& banner_;
    RewardBasedVideoAd* video_ = nullptr;
    InterstitialHandlers interstitialHandlers_;
    RewardedHandlers rewardedHandlers_;
};

}  // namespace laneshift
