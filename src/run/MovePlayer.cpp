/*
 * Drives the cube from input and counts the run's score. A routine started at creation adds
 * Triggers::x2 to the shared counter, while onFrame records where a press began, handles the arrow
 * keys and steps the cube toward the lane in dx. A released swipe goes to move(), which tries
 * jump, then slide, then lane change. Timed calls by method name end the animations and bring the
 * dust back.
 */
#include "run/MovePlayer.hpp"

#include <cmath>

#include "game/Labels.hpp"
#include "game/Maps.hpp"
#include "platform/Animator.hpp"
#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "platform/ParticleEffect.hpp"
#include "platform/RigidBody.hpp"
#include "platform/Statics.hpp"
#include "platform/Text.hpp"
#include "run/Triggers.hpp"

namespace laneshift {

std::int32_t MovePlayer::cnt = 0;
STATICS(MovePlayer, cnt)

namespace {
constexpr float kLaneShift = 0.177f;
}  // namespace

void MovePlayer::onCreate() {
    animator_ = object().get<Animator>();
    body_ = object().get<RigidBody>();
    // Triggers::onCreate writes the carried score here afterwards, so this component must be
    // created first.
    cnt = 0;
    start(scoreTick());
    screenPosition = {0, 0};
}

Routine MovePlayer::scoreTick() {
    for (;;) {
        // The multiplier is read at each tick, so a pickup counts from the next one: with x2 at 4,
        // a tick adds 4.
        if (time().scale() == 1.0f && !bgShown()) cnt += Triggers::x2;
        co_await wait(0.12);
    }
}

bool MovePlayer::bgShown() const { return bg && bg->activeInHierarchy(); }

void MovePlayer::onFrame() {
    if (score) score->text = scoreText_.of(cnt);
    if (hi) hi->text = hiText_.of(record_.get(prefs(), recordName));
    if (input().pointerPressed() && time().scale() == 1.0f)
        screenPosition = input().pointerPosition();
    // The bound is tested before the step: from 0 the cube may go to -1, but from -1 only iceland
    // lets it go further.
    if (input().keyReleased(Key::Left) && (dx >= 0 || iceland)) {
        dx -= 1;
        setAnim(labels::kRight, false);
        setAnim(labels::kLeft, true);
    }
    if (input().keyReleased(Key::Right) && (dx <= 0 || iceland)) {
        dx += 1;
        setAnim(labels::kLeft, false);
        setAnim(labels::kRight, true);
    }
    const Vec3 here = object().position();
    // With lenCube 0.6 the lanes -1, 0 and 1 lie at x -0.777, -0.177 and 0.423.
    object().moveTowards({lenCube * static_cast<float>(dx) - kLaneShift, here.y, here.z}, 0.1f);
}

void MovePlayer::move() {
    endTouchPosition = input().pointerPosition();
    const float startX = screenPosition.x, startY = screenPosition.y;
    const float endX = endTouchPosition.x, endY = endTouchPosition.y;
    log(formatNumber(startY - endY));
    // A press at (500, 400) released at (540, 500) rises 100 and drifts 40, so it jumps. With no
    // jump available, an upward swipe falls through and may still change lane by its drift.
    if (endY > startY + 30 && std::abs(startX - endX) < 100 && jump) {
        push(350);
        jump = false;
        log("upppppp");
        if (runParticle) runParticle->setActive(false);
        return;
    }
    if (slide(startX, startY, endX, endY)) return;
    changeLane(startX, endX);
}

// The slide test; true when the swipe was a slide swipe, whatever it then did.
bool MovePlayer::slide(float startX, float startY, float endX, float endY) {
    if (!(endY < startY - 40 && std::abs(startX - endX) < 100)) return false;
    // A swipe during a slide is used up here, so it neither restarts the slide nor becomes a lane
    // change.
    if (anim(labels::kDown)) return true;
    const float y = object().position().y;
    // High in the air the swipe only speeds the fall. Above 0.5 the next test returns without a
    // slide, so from 0.5 to 2 nothing happens.
    if (y > 2) push(-150);
    if (y > 0.5f || rules::isIslands(engine().scenes().index())) return true;
    setAnim(labels::kLeft, false);
    setAnim(labels::kRight, false);
    setAnim(labels::kDown, true);
    // The name must match an entry in METHODS.
    callLater("cleanAnimDown", 1.6);
    return true;
}

void MovePlayer::changeLane(float startX, float endX) {
    if (endX > startX + 10) {
        if (dx >= 1 && !iceland) return;
        dx += 1;
        // The lane has already changed by now: a sliding cube still moves over, but keeps the
        // slide animation.
        if (anim(labels::kDown)) return;
        setAnim(labels::kDown, false);
        setAnim(labels::kLeft, false);
        setAnim(labels::kRight, true);
        callLater("cleanAnim", 0.2);
    } else if (endX < startX - 10) {
        if (dx <= -1 && !iceland) return;
        dx -= 1;
        if (anim(labels::kDown)) return;
        setAnim(labels::kDown, false);
        setAnim(labels::kRight, false);
        setAnim(labels::kLeft, true);
        callLater("cleanAnim", 0.2);
    }
}

void MovePlayer::onContact(Object&) {
    jump = true;
    // move() hides the dust on a jump, so hidden dust marks a landing; contacts while running play
    // no burst.
    if (runParticle && !runParticle->activeSelf() && fallParticle) fallParticle->play();
    callLater("restartRunParticle", 0.4);
}

void MovePlayer::cleanAnim() {
    setAnim(labels::kLeft, false);
    setAnim(labels::kRight, false);
}

void MovePlayer::cleanAnimDown() { setAnim(labels::kDown, false); }

void MovePlayer::restartRunParticle() {
    if (runParticle) runParticle->setActive(true);
}

void MovePlayer::setAnim(std::string_view parameter, bool value) {
    if (animator_) animator_->setBool(parameter, value);
}

bool MovePlayer::anim(std::string_view parameter) const {
    return animator_ && animator_->getBool(parameter);
}

void MovePlayer::push(float up) {
    if (body_) body_->addForce({0, up, 0});
}

}  // namespace laneshift
