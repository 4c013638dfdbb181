#pragma once

#include "platform/Component.hpp"
#include "platform/PhysicsWorld.hpp"
#include "platform/Types.hpp"

namespace laneshift {

// Makes its object a body that physics moves: gravity, pushes and forces. It touches others
// through its object's BoxCollider; without one it falls and touches nothing.
class RigidBody final : public Component {
public:
    float mass = 1;  // kilograms
    bool useGravity = true;
    // Moved only by behaviours (as teleports), never by physics.
    bool isKinematic = false;
    // 1 on an axis locks movement along that world axis.
    Vec3 freezePosition{0, 0, 0};
    // 1 on an axis locks rotation about that world axis.
    Vec3 freezeRotation{0, 0, 0};
    FIELDS(RigidBody, mass, useGravity, isKinematic, freezePosition, freezeRotation)
    ENGINE_COMPONENT

    // Metres a second, as the last physics step left it (zero for a kinematic body).
    Vec3 velocity() const { return velocity_; }
    // Takes effect at the next physics step.
    void setVelocity(Vec3 velocity);
    // Acts for the next physics step only: the velocity changes by force * step / mass.
    void addForce(Vec3 force) { force_ += force; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Body;

    PhysicsWorld::Body* body_ = nullptr;
    Vec3 velocity_{0, 0, 0};
    bool velocitySet_ = false;
    Vec3 force_{0, 0, 0};
};

}  // namespace laneshift
