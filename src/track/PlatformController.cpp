#include "track/PlatformController.hpp"

#include "game/Labels.hpp"
#include "platform/Object.hpp"
#include "track/Names.hpp"

namespace laneshift {

void PlatformController::onContact(Object& other) {
    if (isCandidate(other) && !isPlatformPart(other)) other.destroy();
}

void PlatformController::onTriggerEnter(Object& other) {
    if (other.tag() == labels::kMultiplierTag) other.setActive(false);
}

bool PlatformController::isCandidate(const Object& other) const {
    // A sea piece leaves obstacles alone and takes only multiplier pickups.
    const bool obstacle = !contains(object().name(), labels::kSea) &&
                          other.tag() == labels::kEnemyTag &&
                          !contains(other.name(), labels::kPlatform);
    return obstacle || other.tag() == labels::kMultiplierTag;
}

bool PlatformController::isPlatformPart(const Object& other) const {
    // An object without a parent is no platform's part: every copy the spawners place sits at
    // the scene root, and sparing those would leave the overlaps this piece exists to clear.
    const Object* parent = other.parent();
    const bool childOfPlatform =
        parent && (parent == &object() || contains(parent->name(), labels::kPlatform));
    return childOfPlatform || contains(other.name(), labels::kPlatform);
}

}  // namespace laneshift
