/*
 * Plays demo advertisements on unscaled timers and posts their outcomes to Advertising for a
 * chosen frame. show sets up the overlay, the job and the time left, then starts a chain of ticks.
 * The chain leads to finish when the time runs out, while a button press or another show cuts it
 * short through end. Both paths meet in stop, which clears overlay_ and playing_ together, so
 * outside show the two are either both set or both empty.
 */
#include "platform/DemoAds.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Advertising.hpp"
#include "platform/Engine.hpp"
#include "platform/Settings.hpp"

namespace laneshift {

namespace {

int wholeSecondsLeft(double seconds) {
    // Rounds up, but takes off the tolerance first, so a rounding error just above 4 shows 4 and
    // not 5. Negative time counts as zero.
    return static_cast<int>(std::ceil(std::max(0.0, seconds) - kTimeTolerance));
}

}  // namespace

DemoAdSettings DemoAdSettings::from(const Settings& settings) {
    return {settings.number("adDemoLoadSeconds"), settings.number("adDemoFillRate"),
            settings.number("adDemoInterstitialSeconds"), settings.number("adDemoRewardedSeconds")};
}

DemoAds::DemoAds(Advertising& ads, DemoAdSettings settings)
    : ads_(ads), settings_(settings), fill_(std::random_device{}()) {}

void DemoAds::load(AdJob job) {
    // The draw is from 0 up to but not including 1, so a fill rate of 0 fails and a rate of 1
    // fills.
    const bool fills = std::uniform_real_distribution<double>(0.0, 1.0)(fill_) < settings_.fillRate;
    std::weak_ptr<int> alive = alive_;
    ads_.engine().timers().after(settings_.loadSeconds, [this, alive, job, fills] {
        // Tested before any member is touched, since `this` may be gone when the timer fires.
        if (alive.expired()) return;
        ads_.post(ads_.frame(), [report = job.report, fills] {
            report(fills ? AdReport::Loaded : AdReport::FailedToLoad);
        });
    });
}

bool DemoAds::secondReady() const {
    // A rate of zero keeps the service unready for good; above zero its size does not matter here,
    // as nothing is drawn.
    return settings_.fillRate > 0 &&
           ads_.engine().time().unscaledTime() + kTimeTolerance >= settings_.loadSeconds;
}

void DemoAds::show(AdJob job) {
    // Ends the running advertisement as a press on Close would, so its job still gets an answer
    // before the state is overwritten.
    if (playing_) end(AdButtonAction::Close, ads_.frame() + 1);
    const bool rewarded = job.kind == kRewarded;
    AdOverlay overlay;
    overlay.kind = job.kind;
    overlay.service = job.service;
    remaining_ = rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
    overlay.secondsLeft = wholeSecondsLeft(remaining_);
    overlay.buttons.push_back({"Close", AdButtonAction::Close});
    if (rewarded && job.service == 1) overlay.buttons.push_back({"Leave", AdButtonAction::Leave});
    overlay_ = std::move(overlay);
    if (job.service == 1) {
        ads_.post(ads_.frame() + 1, [report = job.report] { report(AdReport::Opening); });
        if (rewarded)
            ads_.post(ads_.frame() + 1, [report = job.report] { report(AdReport::Started); });
    }
    playing_ = std::move(job);
    scheduleTick();
}

bool DemoAds::bannerShown() const { return ads_.bannerShown(); }

void DemoAds::press(std::size_t index) {
    if (!overlay_ || index >= overlay_->buttons.size()) return;
    // A press comes between frames: it is reported at the next one.
    end(overlay_->buttons[index].action, ads_.frame() + 1);
}

void DemoAds::scheduleTick() {
    std::weak_ptr<int> alive = alive_;
    ads_.engine().timers().after(std::min(1.0, remaining_),
                                 [this, alive, generation = generation_] {
                                     if (!alive.expired() && generation == generation_) tick();
                                 });
}

void DemoAds::tick() {
    // remaining_ has not changed since the tick was scheduled, so this is the step the timer
    // waited for: 2.5 seconds run as 1, 1 and 0.5.
    remaining_ -= std::min(1.0, remaining_);
    overlay_->secondsLeft = wholeSecondsLeft(remaining_);
    if (remaining_ > kTimeTolerance) return scheduleTick();
    // Played to its end: reported in this frame's delivery, which follows the timers.
    finish(ads_.frame());
}

void DemoAds::finish(std::int64_t frame) {
    std::vector<AdReport> reports;
    // The second service gives one answer for both kinds. For the first, the reward goes out
    // before the close.
    if (playing_->service == 2)
        reports = {AdReport::Finished};
    else if (playing_->kind == kRewarded)
        reports = {AdReport::Rewarded, AdReport::Closed};
    else
        reports = {AdReport::Closed};
    stop(reports, frame);
}

void DemoAds::end(AdButtonAction action, std::int64_t frame) {
    if (action == AdButtonAction::Leave) return stop({AdReport::LeftApplication}, frame);
    stop({playing_->service == 2 ? AdReport::Skipped : AdReport::Closed}, frame);
}

void DemoAds::stop(const std::vector<AdReport>& reports, std::int64_t frame) {
    for (AdReport answer : reports)
        ads_.post(frame, [report = playing_->report, answer] { report(answer); });
    overlay_.reset();
    playing_.reset();
    // A tick still waiting holds the old number and does nothing, so it cannot shorten the next
    // advertisement.
    ++generation_;
}

}  // namespace laneshift
