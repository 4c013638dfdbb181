#include "menus/HowToPlay.hpp"

#include <cmath>

#include "game/Labels.hpp"
#include "game/Maps.hpp"
#include "game/StoreKeys.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"

namespace laneshift {

namespace {
constexpr float kLaneShift = 0.177f;
constexpr float kCubeSize = 0.6f;
// The last step: the tutorial is done and obstacles no longer restart it.
constexpr int kDone = 4;
}  // namespace

void HowToPlay::onCreate() {
    animator_ = object().get<Animator>();
    body_ = object().get<RigidBody>();
    screenPosition = {0, 0};
}

void HowToPlay::onFrame() {
    if (input().pointerPressed() && time().scale() == 1.0f)
        screenPosition = input().pointerPosition();
    arrowKeys();
    const Vec3 here = object().position();
    object().setPosition({lenCube * static_cast<float>(dx) - kLaneShift, here.y, here.z});
    showHints();
}

// The keys move the cube as in a run and never advance a step.
void HowToPlay::arrowKeys() {
    if (input().keyReleased(Key::Left) && dx >= 0) {
        dx -= 1;
        setAnim(labels::kRight, false);
        setAnim(labels::kLeft, true);
    }
    if (input().keyReleased(Key::Right) && dx <= 0) {
        dx += 1;
        setAnim(labels::kLeft, false);
        setAnim(labels::kRight, true);
    }
}

// The step is read for each hint, so a hint follows a write made between two of them.
void HowToPlay::showHints() {
    for (std::size_t i = 0; i < highlights.size(); ++i)
        if (highlights[i])
            highlights[i]->setActive(static_cast<int>(i) == prefs().getInt(keys::kCurrentStudy));
}

void HowToPlay::move() {
    endTouchPosition = input().pointerPosition();
    const float startX = screenPosition.x, startY = screenPosition.y;
    const float endX = endTouchPosition.x, endY = endTouchPosition.y;
    log(formatNumber(startY - endY));
    if (endY > startY + 10 && std::abs(startX - endX) < 70 && jump) {
        push(350);
        jump = false;
        log("upppppp");
        if (runParticle) runParticle->setActive(false);
        advance(2, 3);
        return;
    }
    if (slide(startX, startY, endX, endY)) return;
    changeLane(startX, endX);
}

// The slide test; true when the swipe was a slide swipe. The step advances even when the cube
// is too high for the pose.
bool HowToPlay::slide(float startX, float startY, float endX, float endY) {
    if (!(endY < startY - 50 && std::abs(startX - endX) < 70)) return false;
    if (anim(labels::kDown)) return true;
    const float y = object().position().y;
    if (y > 2) push(-150);
    if (y <= 0.5f && !rules::isIslands(engine().scenes().index())) {
        setAnim(labels::kLeft, false);
        setAnim(labels::kRight, false);
        setAnim(labels::kDown, true);
        callLater("cleanAnimDown", 1.6);
    }
    advance(3, kDone);
    return true;
}

void HowToPlay::changeLane(float startX, float endX) {
    if (endX > startX + 10) {
        if (dx > 0) return;
        advance(0, 1);
        dx += 1;
        if (anim(labels::kDown)) return;
        turnTo(labels::kRight, labels::kLeft);
    } else if (endX < startX - 10) {
        if (dx < 0) return;
        advance(1, 2);
        dx -= 1;
        if (anim(labels::kDown)) return;
        turnTo(labels::kLeft, labels::kRight);
    }
}

// A lane change outside a slide: the cube back at its own size, leaning to `side`.
void HowToPlay::turnTo(std::string_view side, std::string_view other) {
    setAnim(labels::kDown, false);
    object().setLocalScale({kCubeSize, kCubeSize, kCubeSize});
    setAnim(other, false);
    setAnim(side, true);
    callLater("cleanAnim", 0.2);
}

void HowToPlay::advance(int from, int to) {
    if (prefs().getInt(keys::kCurrentStudy) == from) prefs().setInt(keys::kCurrentStudy, to);
}

void HowToPlay::onContact(Object& other) {
    jump = true;
    if (fallParticle) fallParticle->play();
    if (other.tag() != labels::kEnemyTag || prefs().getInt(keys::kCurrentStudy) == kDone) return;
    if (loadingPanel) loadingPanel->setActive(true);
    engine().scenes().load(engine().scenes().index());
    prefs().setInt(keys::kCurrentStudy, 0);
}

void HowToPlay::cleanAnim() {
    setAnim(labels::kLeft, false);
    setAnim(labels::kRight, false);
}

void HowToPlay::cleanAnimDown() { setAnim(labels::kDown, false); }

void HowToPlay::restartRunParticle() {
    if (runParticle) runParticle->setActive(true);
}

void HowToPlay::fallParticleStart() {
    if (fallParticle) fallParticle->play();
}

void HowToPlay::setAnim(std::string_view parameter, bool value) {
    if (animator_) animator_->setBool(parameter, value);
}

bool HowToPlay::anim(std::string_view parameter) const {
    return animator_ && animator_->getBool(parameter);
}

void HowToPlay::push(float up) {
    if (body_) body_->addForce({0, up, 0});
}

}  // namespace laneshift
