#pragma once

#include <memory>
#include <string>

#include "ads/SceneAds.hpp"
#include "platform/Component.hpp"
#include "platform/FirstAdService.hpp"

namespace laneshift {

// A scene's own advertising, apart from the run's: a banner at the bottom of the screen and an
// interstitial kept loaded for a button to show.
class AdController : public Component {
public:
    std::shared_ptr<InterstitialAd> intersitional;  // this scene's interstitial
    std::shared_ptr<BannerView> banner;             // this scene's banner
    std::string appId;            // the first service's app; the setting when left out
    std::string intersitionalId;  // the interstitial's ad unit; the setting when left out
    std::string bannerId;         // the banner's ad unit; the setting when left out
    FIELDS(AdController, intersitional, banner, appId, intersitionalId, bannerId)
    OPTIONAL_FIELDS(appId, intersitionalId, bannerId)
    RUNTIME_FIELDS(intersitional, banner)
    METHODS(AdController, showIntersitionalAd, DestroyIntersitional, DestroyBanner)

    void onStart() override;
    // Leaving the scene: the interstitial is destroyed and its handlers detached.
    void onDestroy() override;

    void RequestConfigurationAd();
    void RequestBannerAd();
    // Shows the interstitial when it has loaded.
    void showIntersitionalAd();
    void DestroyIntersitional();
    void DestroyBanner();

    // The interstitial's events.
    void HandleOnAdLoaded(const AdObject& sender, const AdEventArgs& args);
    void HandleOnAdOpening(const AdObject& sender, const AdEventArgs& args);
    void HandleOnAdClosed(const AdObject& sender, const AdEventArgs& args);

private:
    void takeIdentifierSettings();

    SceneAds ads_{intersitional, banner};
};

}  // namespace laneshift
