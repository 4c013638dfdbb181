#pragma once

#include "platform/Component.hpp"
#include "platform/RigidBody.hpp"

namespace laneshift {

// Pushes its object's rigid body with the input axes "Horizontal" and "Vertical", every physics
// step.
class PlayerController : public Component {
public:
    float speed = 0;          // force per unit of axis; 0 never moves
    RigidBody* rb = nullptr;  // its own rigid body, taken at creation
    FIELDS(PlayerController, speed, rb)
    RUNTIME_FIELDS(rb)

    void onCreate() override;
    void onPhysicsStep() override;
};

}  // namespace laneshift
