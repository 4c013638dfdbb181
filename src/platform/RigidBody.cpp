/*
 * Enters the physics world on enable, leaves it on disable, and flags a velocity that was set.
 */
#include "platform/RigidBody.hpp"

#include "platform/Engine.hpp"

namespace laneshift {

void RigidBody::setVelocity(Vec3 velocity) {
    velocity_ = velocity;
    velocitySet_ = true;
}

void RigidBody::onEnable() { engine().physics().attach(*this); }

void RigidBody::onDisable() { engine().physics().detach(*this); }

}  // namespace laneshift
