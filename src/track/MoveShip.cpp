/*
 * Holds the ships' shared step factor and destroys a ship that touches an object with "latf" in
 * its name.
 */
#include "track/MoveShip.hpp"

#include "platform/Object.hpp"
#include "platform/Statics.hpp"
#include "track/Names.hpp"

namespace laneshift {

float MoveShip::speed = 1.0f;
STATICS(MoveShip, speed)

void MoveShip::onContact(Object& other) {
    if (contains(other.name(), "latf")) object().destroy();
}

}  // namespace laneshift
