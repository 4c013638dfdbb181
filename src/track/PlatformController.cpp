#include "track/PlatformController.hpp"

#include "platform/Object.hpp"
#include "track/Names.hpp"

namespace laneshift {

void PlatformController::onContact(Object& other) {
    if (isCandidate(other) && !isPlatformPart(other)) other.destroy();
}

void PlatformController::onTriggerEnter(Object& other) {
    if (other.tag() == "x2") other.setActive(false);
}

bool PlatformController::isCandidate(const Object& other) const {
    // A sea piece leaves obstacles alone and takes only multiplier pickups.
    const bool obstacle = !contains(object().name(), "sea") && other.tag() == "Enemy" &&
                          !contains(other.name(), "latform");
    return obstacle || other.tag() == "x2";
}

bool PlatformController::isPlatformPart(const Object& other) const {
    // An object without a parent is no platform's part: every copy the spawners place sits at
    // the scene root, and sparing those would leave the overlaps this piece exists to clear.
    const Object* parent = other.parent();
    const bool childOfPlatform =
        parent && (parent == &object() || contains(parent->name(), "latform"));
    return childOfPlatform || contains(other.name(), "latform");
}

}  // namespace laneshift
