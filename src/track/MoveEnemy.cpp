/*
 * Holds the step factor that all instances share, and destroys the object on touching a platform
 * piece, where passing merely switches it off.
 */
#include "track/MoveEnemy.hpp"

#include "game/Labels.hpp"
#include "platform/Object.hpp"
#include "platform/Statics.hpp"
#include "track/Names.hpp"

namespace laneshift {

float MoveEnemy::speed = 1.0f;
STATICS(MoveEnemy, speed)

void MoveEnemy::onContact(Object& other) {
    if (contains(other.name(), labels::kPlatformShortest)) object().destroy();
}

}  // namespace laneshift
