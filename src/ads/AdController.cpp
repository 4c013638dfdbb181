#include "ads/AdController.hpp"

#include "platform/Engine.hpp"

namespace laneshift {

void AdController::onStart() {
    takeIdentifierSettings();
    engine().ads().first().initialize(appId);
    RequestConfigurationAd();
    RequestBannerAd();
}

// The identifiers a scene leaves out are the settings'.
void AdController::takeIdentifierSettings() {
    const AdIdentifiers& settings = engine().ads().identifiers();
    if (appId.empty()) appId = settings.appId;
    if (intersitionalId.empty()) intersitionalId = settings.interstitialUnit;
    if (bannerId.empty()) bannerId = settings.bannerUnit;
}

void AdController::RequestConfigurationAd() {
    intersitional = engine().ads().first().createInterstitial(intersitionalId);
    intersitional->loadAd(AdRequestBuild());
    interstitialHandlers(&AdEvent::attach);
}

void AdController::RequestBannerAd() {
    banner = engine().ads().first().createBanner(bannerId, AdSize::Banner, AdPosition::Bottom);
    banner->loadAd(AdRequestBannerBuild());
}

void AdController::showIntersitionalAd() {
    if (intersitional->isLoaded()) intersitional->show();
}

void AdController::DestroyIntersitional() { intersitional->destroy(); }

void AdController::DestroyBanner() {
    if (banner) banner->destroy();
}

void AdController::HandleOnAdLoaded(const AdObject&, const AdEventArgs&) {}
void AdController::HandleOnAdOpening(const AdObject&, const AdEventArgs&) {}
void AdController::HandleOnAdClosed(const AdObject&, const AdEventArgs&) {
    interstitialHandlers(&AdEvent::detach);
}

void AdController::interstitialHandlers(void (AdEvent::*change)(const AdEventHandler&)) {
    (intersitional->onAdLoaded.*change)(AdEventHandler::of(*this, &AdController::HandleOnAdLoaded));
    (intersitional->onAdOpening.*
     change)(AdEventHandler::of(*this, &AdController::HandleOnAdOpening));
    (intersitional->onAdClosed.*change)(AdEventHandler::of(*this, &AdController::HandleOnAdClosed));
}

void AdController::onDestroy() {
    if (!intersitional) return;  // never started: its object was never active
    intersitional->destroy();
    interstitialHandlers(&AdEvent::detach);
}

}  // namespace laneshift
