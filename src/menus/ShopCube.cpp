/*
 * Each frame puts the stored skin's material on the object's mesh and adds one small turn to its
 * rotation.
 */
#include "menus/ShopCube.hpp"

#include <glm/gtc/quaternion.hpp>

#include "game/StoreKeys.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/Object.hpp"
#include "platform/Preferences.hpp"

namespace laneshift {

namespace {

// One degree a frame, whatever the frame rate.
const Quat kTurn = turnAbout(glm::radians(1.0f), Vec3{0, 1, 0});

}  // namespace

void ShopCube::onFrame() {
    const int current = current_.get(prefs(), keys::kCurrent);
    // A stored number outside the list leaves the material as it was.
    if (auto* mesh = object().get<MeshRenderer>();
        mesh && current >= 0 && current < static_cast<int>(skin.size()))
        mesh->material = skin[static_cast<std::size_t>(current)];
    // Multiplying on the right applies the turn in the object's own axes.
    object().setLocalRotation(object().localRotation() * kTurn);
}

}  // namespace laneshift
