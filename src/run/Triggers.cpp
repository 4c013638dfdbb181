/*
 * Runs a map's rules around the cube: death, pickups, records, panels, scene loads and ads. A fall
 * or an enemy hit stores the record and reaches deathOutcome, which either offers a continue under
 * a countdown or goes on to restart(). An ad that grants the continue saves the counter in the
 * static score and reloads the scene, where onCreate hands it back to MovePlayer. The statics
 * outlive that reload, so onCreate resets x2 and resumed, and restart() clears score. Most panel
 * changes go with a change of time scale, which MovePlayer also checks.
 */
#include "run/Triggers.hpp"

#include <algorithm>

#include "game/Labels.hpp"
#include "game/Maps.hpp"
#include "game/StoreKeys.hpp"
#include "platform/Animator.hpp"
#include "platform/BoxCollider.hpp"
#include "platform/Engine.hpp"
#include "platform/Image.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/Object.hpp"
#include "platform/ParticleEffect.hpp"
#include "platform/RigidBody.hpp"
#include "platform/SoundSource.hpp"
#include "platform/Statics.hpp"
#include "platform/Text.hpp"
#include "platform/Types.hpp"
#include "run/MovePlayer.hpp"

namespace laneshift {

bool Triggers::resumed = false;
std::int32_t Triggers::x2 = 1;
// Tested before it is raised, so from 2 the first restart shows no interstitial, the second (3)
// may, and then each third one (6, 9).
std::int32_t Triggers::addCnt = 2;
std::int32_t Triggers::score = 0;
STATICS(Triggers, resumed, x2, addCnt, score)

void Triggers::onCreate() {
    // Must come first: the ad services below are initialised with the identifiers it fills in.
    takeIdentifierSettings();
    engine().ads().first().initialize(appId);
    RequestConfigurationAd();
    InitRewardBasedVideo();
    RequestBannerAd();
    x2 = 1;
    engine().ads().second().initialize(id, false);
    time().setScale(1);
    setShown(bg, false);
    setShown(restartPanel, false);
    setShown(pausePanel, false);
    // Zero for a fresh run, or the points saved by grantContinue.
    MovePlayer::cnt = score;
    if (resumed) resumed = false;
    firstSecondOfFall = true;
}

// The controller zeroes the score counter at creation and this sets it to the carried score.
std::optional<FieldProblem> Triggers::onBuilt() {
    bool after = false;
    for (const auto& component : object().components()) {
        // The flag turns true at this component, so only a MovePlayer listed later is reported:
        // MovePlayer then Triggers passes, the reverse does not.
        after = after || component.get() == this;
        if (after && dynamic_cast<const MovePlayer*>(component.get()))
            return FieldProblem{"",
                                "MovePlayer listed before Triggers on one object, not after "
                                "(its creation step zeroes the counter that Triggers sets)"};
    }
    return std::nullopt;
}

void Triggers::onFrame() {
    refreshMoney();
    fallRule();
    colliderRule();
    newRecordNotice();
}

// The cube stays below -6 for many frames, so the flag limits the death steps to the first of
// them.
void Triggers::fallRule() {
    if (!(object().position().y < -6 && firstSecondOfFall)) return;
    storeRecord();
    firstSecondOfFall = false;
    playSound(object());
    deathOutcome();
}

// Once the cube has been pushed far enough back, its collider goes off. Island maps allow more
// room: z = -4 disables it elsewhere but not there.
void Triggers::colliderRule() {
    const float z = object().position().z;
    const bool islands = rules::isIslands(engine().scenes().index());
    if ((z < -3.1f && !islands) || (islands && z < -6.1f))
        if (auto* collider = object().get<BoxCollider>()) collider->enabled = false;
}

void Triggers::newRecordNotice() {
    const std::int32_t record = record_.get(prefs(), recordName);
    // The stored record changes only through storeRecord, so the counter can be compared with the
    // old one during the run. A map with no record yet shows no notice, and the flag keeps it to
    // one per scene.
    if (MovePlayer::cnt > record && !showedNewRecord && record >= 1 && !bgShown()) {
        if (newRecord) newRecord->object().setActive(true);
        showedNewRecord = true;
    }
}

void Triggers::onContact(Object& other) {
    if (other.tag() != labels::kEnemyTag) return;
    playSound(object());
    storeRecord();
    refreshMoney();
    if (auto* body = other.get<RigidBody>()) body->addForce({0, 0, 100});
    if (auto* animator = object().get<Animator>()) animator->setBool(labels::kDie, true);
    deathOutcome();
    // This goes with the trigger switch below: a trigger is not held up by the ground, and under
    // gravity the cube could drop past -6 and make fallRule run the death steps again.
    if (auto* body = object().get<RigidBody>()) body->useGravity = false;
    if (auto* collider = object().get<BoxCollider>()) collider->isTrigger = true;
}

// A non-zero score means the run began with carried points, so no second continue is offered and
// restart() follows after a second.
void Triggers::deathOutcome() {
    if (score != 0) {
        callLater("restart", 1);
        return;
    }
    setShown(resumePanel, true);
    setShown(bg, true);
    start(countdown());
}

// An empty bar fills in about 250 steps of 0.021, a little over five seconds. Without a bar the
// offer ends at once.
Routine Triggers::countdown() {
    for (;;) {
        if (!loading || loading->fillAmount >= 1) {
            setShown(resumePanel, false);
            restart();
            co_return;
        }
        loading->fillAmount = std::min(1.0f, loading->fillAmount + 0.004f);
        co_await wait(0.021);
    }
}

void Triggers::onTriggerEnter(Object& other) {
    if (other.tag() == labels::kCoinTag) pickCoin(other);
    if (other.tag() == labels::kMultiplierTag) pickMultiplier(other);
}

void Triggers::pickCoin(Object& coin) {
    // The product is taken in 64 bits, so a large multiplier cannot overflow before the sum is
    // clamped. With x2 at 4 a coin is worth 20.
    prefs().setInt(keys::kMoney, saturatingAdd(prefs().getInt(keys::kMoney), std::int64_t{5} * x2));
    playSound(coin);
    // Only the mesh is hidden; the coin object stays active, as its own SoundSource has just been
    // started.
    if (auto* mesh = coin.get<MeshRenderer>()) mesh->enabled = false;
    if (redGetItemEffect) redGetItemEffect->play();
}

// Each pickup doubles the multiplier and schedules its own halving. Two close together give 1, 2,
// 4, then 2 and 1 as the two calls come due.
void Triggers::pickMultiplier(Object& pickup) {
    x2 *= 2;
    if (x2Text) x2Text->text = "x" + std::to_string(x2);
    setShown(x2Img, true);
    playSound(pickup);
    if (auto* mesh = pickup.get<MeshRenderer>()) mesh->enabled = false;
    if (Object* first = pickup.child(0)) first->setActive(false);
    callLater("cleanx2", 10);
    if (lightGetOtemEffect) lightGetOtemEffect->play();
}

void Triggers::cleanx2() {
    // Halving 1 would give 0, and coins and score ticks would then add nothing.
    if (x2 == 1) return;
    x2 /= 2;
    if (x2Text) x2Text->text = "x" + std::to_string(x2);
    if (x2 == 1) setShown(x2Img, false);
}

void Triggers::restart() {
    // A granted continue is already reloading the scene, so a countdown or delayed call that ends
    // meanwhile must not open the restart panel.
    if (resumed) return;
    setShown(bg, true);
    setShown(restartPanel, true);
    // Drops any carried points, so that the next load starts from zero and may offer a continue
    // again.
    score = 0;
    time().setScale(0);
    interstitialRule();
    addCnt += 1;
}

// Scale 0 also stops MovePlayer's score ticks and its recording of presses, as both require a
// scale of exactly 1.
void Triggers::pauseFunction() {
    time().setScale(0);
    setShown(bg, true);
    setShown(pausePanel, true);
}

void Triggers::resumeFunction() {
    setShown(bg, false);
    setShown(pausePanel, false);
    time().setScale(1);
}

void Triggers::restartFunction() {
    // restart() and pauseFunction() leave the scale at 0, so it is put back before the load.
    time().setScale(1);
    setShown(loadingPanel, true);
    reloadAsync(engine().scenes().index());
}

void Triggers::openScene(int sceneIndex) {
    // Leaving in mid-run skips the death steps, so the record is saved here.
    storeRecord();
    time().setScale(1);
    setShown(loadingPanel, true);
    reloadAsync(sceneIndex);
}

void Triggers::skipResumePanel() {
    // With the flag still set, the restart() below would return without showing its panel.
    resumed = false;
    setShown(resumePanel, false);
    restart();
}

void Triggers::reloadAsync(int index) { engine().scenes().loadAsync(index); }

// Writes only when the counter beats the stored value, so repeated calls in one run are harmless
// and a record never goes down.
void Triggers::storeRecord() {
    if (MovePlayer::cnt > prefs().getInt(recordName)) prefs().setInt(recordName, MovePlayer::cnt);
}

void Triggers::refreshMoney() {
    const std::string& balance = moneyText_.of(money_.get(prefs(), keys::kMoney));
    for (Text* text : money)
        if (text) text->text = balance;
}

bool Triggers::bgShown() const { return bg && bg->activeInHierarchy(); }

void Triggers::playSound(Object& source) {
    if (prefs().getInt(keys::kMuted) != 0) return;
    if (auto* sound = source.get<SoundSource>()) sound->play();
}

void Triggers::setShown(Object* target, bool shown) {
    if (target) target->setActive(shown);
}

void Triggers::takeIdentifierSettings() {
    const AdIdentifiers& settings = engine().ads().identifiers();
    // An identifier already set on the component wins over the shared settings.
    if (id.empty()) id = settings.gameId;
    SceneAds::takeSettings(settings, appId, intersitionalId, bannerId);
}

void Triggers::RequestConfigurationAd() {
    ads_.requestInterstitial(engine().ads().first(), intersitionalId, interstitialHandlers());
}

void Triggers::InitRewardBasedVideo() {
    // The handlers are attached before the first request goes out.
    rewardBasedVideo = &ads_.attachRewarded(engine().ads().first(), rewardedHandlers());
    RequestRewardBasedVideo();
}

void Triggers::RequestRewardBasedVideo() {
    ads_.requestRewarded(engine().ads().identifiers().rewardedUnit);
}

void Triggers::RequestBannerAd() { ads_.requestBanner(engine().ads().first(), bannerId); }

bool Triggers::showIntersitionalAd() { return ads_.showInterstitial(); }

bool Triggers::ShowRewardBasedVideo() { return ads_.showRewarded(time()); }

void Triggers::interstitialRule() {
    if (addCnt % 3 != 0) return;
    SecondAdService& second = engine().ads().second();
    // The second service is asked only when the first had nothing to show.
    if (!showIntersitionalAd() && second.isReady()) second.show("Android_Interstitial");
}

// The two services report differently: the first through the HandleRewardBasedVideo methods, the
// second through the callback passed here.
void Triggers::resumeByAd() {
    if (ShowRewardBasedVideo()) return;
    ShowOptions options{AdResultCallback::of(*this, &Triggers::AdCallbackHandler)};
    SecondAdService& second = engine().ads().second();
    if (second.isReady()) second.show("Android_Rewarded", options);
}

// Only a finished ad grants the continue; other results leave the countdown running.
void Triggers::AdCallbackHandler(ShowResult result) {
    if (result == ShowResult::Skipped) log("skipped");
    if (result == ShowResult::Finished) grantContinue();
}

// The counter is saved before the load because MovePlayer zeroes it at creation. Setting resumed
// first holds off restart() until the new scene's onCreate clears it.
void Triggers::grantContinue() {
    resumed = true;
    score = MovePlayer::cnt;
    time().setScale(1);
    setShown(loadingPanel, true);
    reloadAsync(engine().scenes().index());
}

void Triggers::cleanHandles() { ads_.detachRewarded(); }

// The handlers are matched by position and all have one type, so swapping two would still compile
// but send events to the wrong method.
SceneAds::InterstitialHandlers Triggers::interstitialHandlers() {
    return {AdEventHandler::of(*this, &Triggers::HandleOnAdLoaded),
            AdEventHandler::of(*this, &Triggers::HandleOnAdOpening),
            AdEventHandler::of(*this, &Triggers::HandleOnAdClosed)};
}

SceneAds::RewardedHandlers Triggers::rewardedHandlers() {
    return {AdEventHandler::of(*this, &Triggers::HandleRewardBasedVideoLoaded),
            AdEventHandler::of(*this, &Triggers::HandleRewardBasedVideoFailedToLoad),
            AdEventHandler::of(*this, &Triggers::HandleRewardBasedVideoOpened),
            AdEventHandler::of(*this, &Triggers::HandleRewardBasedVideoStarted),
            AdEventHandler::of(*this, &Triggers::HandleRewardBasedVideoRewarded),
            AdEventHandler::of(*this, &Triggers::HandleRewardBasedVideoClosed),
            AdEventHandler::of(*this, &Triggers::HandleRewardBasedVideoLeftApplication)};
}

void Triggers::HandleOnAdLoaded(const AdObject&, const AdEventArgs&) {}
void Triggers::HandleOnAdOpening(const AdObject&, const AdEventArgs&) {}
void Triggers::HandleOnAdClosed(const AdObject&, const AdEventArgs&) { ads_.detachInterstitial(); }

void Triggers::HandleRewardBasedVideoLoaded(const AdObject&, const AdEventArgs&) {
    log("HandleRewardBasedVideoLoaded event received");
}

void Triggers::HandleRewardBasedVideoFailedToLoad(const AdObject&, const AdEventArgs&) {}

void Triggers::HandleRewardBasedVideoOpened(const AdObject&, const AdEventArgs&) {
    log("HandleRewardBasedVideoOpened event received");
}

void Triggers::HandleRewardBasedVideoStarted(const AdObject&, const AdEventArgs&) {
    log("HandleRewardBasedVideoStarted event received");
}

void Triggers::HandleRewardBasedVideoRewarded(const AdObject&, const AdEventArgs&) {
    cleanHandles();
    time().setScale(1);
    grantContinue();
}

void Triggers::HandleRewardBasedVideoClosed(const AdObject&, const AdEventArgs&) {
    cleanHandles();
    time().setScale(1);
    grantContinue();
}

// Treated as giving up the continue: resumed is cleared so that restart() passes its guard, and
// restart() then sets the scale back to 0.
void Triggers::HandleRewardBasedVideoLeftApplication(const AdObject&, const AdEventArgs&) {
    cleanHandles();
    resumed = false;
    time().setScale(1);
    restart();
    log("The ad was skipped before reaching the end.");
    log("HandleRewardBasedVideoLeftApplication event received");
}

void Triggers::DestroyIntersitional() { ads_.destroyInterstitial(); }

void Triggers::DestroyBanner() { ads_.destroyBanner(); }

void Triggers::Clickonrewardreqest() { RequestRewardBasedVideo(); }
// Unlike resumeByAd, this does not turn to the second service when no video is shown.
void Triggers::Clickonrewardshow() { ShowRewardBasedVideo(); }

void Triggers::onDestroy() { ads_.leave(); }

}  // namespace laneshift
