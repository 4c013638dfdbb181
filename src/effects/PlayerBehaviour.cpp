#include "effects/PlayerBehaviour.hpp"

#include <string>

#include "platform/Input.hpp"
#include "platform/Object.hpp"
#include "platform/Statics.hpp"

namespace laneshift {

std::int32_t PlayerBehaviour::cnt = 0;
STATICS(PlayerBehaviour, cnt)

void PlayerBehaviour::onCreate() {
    anim_ = LaneAnimation(object().get<Animator>());
    cnt = 0;
    start(tick());
    screenPosition = {0, 0};
}

// Counts whatever is shown; only time scale 0 holds it, since then the wait never ends.
Routine PlayerBehaviour::tick() {
    for (;;) {
        cnt += 1;
        co_await wait(0.12);
    }
}

void PlayerBehaviour::onFrame() {
    if (score) score->text = std::to_string(cnt);
    if (input().pointerPressed()) screenPosition = input().pointerPosition();
    if (input().pointerReleased()) swipe();
    arrowKeys();
    const Vec3 here = object().position();
    object().setPosition({lenCube * static_cast<float>(dx), here.y, here.z});
}

// No thresholds: a release exactly where the press began counts as a left swipe.
void PlayerBehaviour::swipe() {
    endTouchPosition = input().pointerPosition();
    if (endTouchPosition.x > screenPosition.x) {
        if (dx > 0) return;
        dx += 1;
        anim_.lean(false);
    } else {
        if (dx < 0) return;
        dx -= 1;
        anim_.lean(true);
    }
    callLater("cleanAnim", 0.2);
}

void PlayerBehaviour::arrowKeys() {
    if (input().keyReleased(Key::Left) && dx >= 0) {
        dx -= 1;
        anim_.lean(true);
    }
    if (input().keyReleased(Key::Right) && dx <= 0) {
        dx += 1;
        anim_.lean(false);
    }
}

void PlayerBehaviour::cleanAnim() { anim_.clear(); }

}  // namespace laneshift
