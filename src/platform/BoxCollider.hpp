#pragma once

#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/PhysicsWorld.hpp"
#include "platform/Types.hpp"

namespace laneshift {

// A box that takes part in contacts, static unless its object has a RigidBody. Every field may
// change while the game runs; physics reads them before each step.
class BoxCollider final : public Component {
public:
    // Edge lengths, multiplied by the object's world scale.
    Vec3 size{1, 1, 1};
    // The box's centre in the object's own frame, multiplied by its world scale.
    Vec3 center{0, 0, 0};
    // A disabled box touches nothing, while its body keeps moving.
    bool enabled = true;
    // Reports entries and exits and pushes nothing.
    bool isTrigger = false;
    // Layers whose objects this box never meets, whatever their boxes say: pairs that no rule
    // reads cost nothing then.
    std::vector<std::string> excludeLayers;
    FIELDS(BoxCollider, size, center, enabled, isTrigger, excludeLayers)
    ENGINE_COMPONENT

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;

    PhysicsWorld::Body* body_ = nullptr;
};

}  // namespace laneshift
