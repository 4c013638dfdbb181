/*
 * Runs one scene's banner and interstitial by handing each step to SceneAds, which writes the
 * created advertisements into this component's fields. onStart settles the identifiers first,
 * because the service is initialised and both advertisements are requested with them. Closing the
 * interstitial or leaving the scene detaches the handlers given here.
 */
#include "ads/AdController.hpp"

#include "platform/Engine.hpp"

namespace laneshift {

void AdController::onStart() {
    takeIdentifierSettings();
    engine().ads().first().initialize(appId);
    RequestConfigurationAd();
    RequestBannerAd();
}

void AdController::takeIdentifierSettings() {
    SceneAds::takeSettings(engine().ads().identifiers(), appId, intersitionalId, bannerId);
}

void AdController::RequestConfigurationAd() {
    ads_.requestInterstitial(engine().ads().first(), intersitionalId,
                             {AdEventHandler::of(*this, &AdController::HandleOnAdLoaded),
                              AdEventHandler::of(*this, &AdController::HandleOnAdOpening),
                              AdEventHandler::of(*this, &AdController::HandleOnAdClosed)});
}

void AdController::RequestBannerAd() { ads_.requestBanner(engine().ads().first(), bannerId); }

void AdController::showIntersitionalAd() { ads_.showInterstitial(); }

void AdController::DestroyIntersitional() { ads_.destroyInterstitial(); }

void AdController::DestroyBanner() { ads_.destroyBanner(); }

void AdController::HandleOnAdLoaded(const AdObject&, const AdEventArgs&) {}
void AdController::HandleOnAdOpening(const AdObject&, const AdEventArgs&) {}
void AdController::HandleOnAdClosed(const AdObject&, const AdEventArgs&) {
    // A closed interstitial is not requested again here; it just stops reporting to this
    // component.
    ads_.detachInterstitial();
}

void AdController::onDestroy() { ads_.leave(); }

}  // namespace laneshift
