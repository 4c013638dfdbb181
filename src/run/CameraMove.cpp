/*
 * Moves the camera each frame in two steps, height first and then sideways, and does nothing
 * without a player.
 */
#include "run/CameraMove.hpp"

#include "platform/Object.hpp"
#include "run/MovePlayer.hpp"

namespace laneshift {

void CameraMove::onCreate() {
    if (!player) return;
    startPosY = object().position().y;
    yOffset = object().position().y - player->position().y;
    pl = player->get<MovePlayer>();
}

void CameraMove::onFrame() {
    if (!player) return;
    const Vec3 here = object().position();
    if (pl && pl->jump) {
        object().moveTowards({here.x, player->position().y + yOffset, here.z}, 0.1f);
    } else {
        object().moveTowards({here.x, startPosY, here.z}, 0.5f);
    }
    // Read again because the height step has just moved the camera; reusing here.y would pull it
    // back.
    const Vec3 raised = object().position();
    object().moveTowards({player->position().x, raised.y, raised.z}, 0.1f);
}

}  // namespace laneshift
