#include "effects/PlayerController.hpp"

#include "platform/Input.hpp"
#include "platform/Object.hpp"

namespace laneshift {

void PlayerController::onCreate() { rb = object().get<RigidBody>(); }

// A continuous force: addForce acts for this step.
void PlayerController::onPhysicsStep() {
    if (!rb) return;
    rb->addForce(Vec3(input().axis("Horizontal"), 0, input().axis("Vertical")) * speed);
}

}  // namespace laneshift
