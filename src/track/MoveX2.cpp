/*
 * Retires pickups by position or on entering a platform piece, switching them off rather than
 * destroying them in both cases.
 */
#include "track/MoveX2.hpp"

#include "game/Labels.hpp"
#include "platform/Object.hpp"
#include "platform/Statics.hpp"
#include "track/Names.hpp"

namespace laneshift {

float MoveX2::speed = 1.0f;
STATICS(MoveX2, speed)

void MoveX2::onTriggerEnter(Object& other) {
    if (!contains(other.name(), labels::kPlatformShort)) return;
    log("star in platform");
    object().setActive(false);
}

bool MoveX2::passed() const { return object().position().z <= -8; }

}  // namespace laneshift
