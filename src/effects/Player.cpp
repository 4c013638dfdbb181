#include "effects/Player.hpp"

#include "platform/Input.hpp"
#include "platform/Object.hpp"

namespace laneshift {

// Unlike the other lane changers, the arrow keys schedule the clearing here.
void Player::onFrame() {
    if (input().keyReleased(Key::Left) && dx >= 0) {
        dx -= 1;
        anim().lean(true);
        callLater("cleanAnim", 0.2);
    }
    if (input().keyReleased(Key::Right) && dx <= 0) {
        dx += 1;
        anim().lean(false);
        callLater("cleanAnim", 0.2);
    }
    const Vec3 here = object().position();
    object().setPosition({lenCube * static_cast<float>(dx), here.y, here.z});
}

void Player::cleanAnim() { anim().clear(); }

// Nothing happens at creation, so the animator is looked up where it is used.
LaneAnimation Player::anim() const { return LaneAnimation(object().get<Animator>()); }

}  // namespace laneshift
