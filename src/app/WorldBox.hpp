#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/BoxCollider.hpp"
#include "platform/Object.hpp"
#include "platform/Types.hpp"

namespace laneshift {

// An axis-aligned world box.
struct Box {
    Vec3 min, max;
};

// The world box of a collider: its size and centre scaled, turned with its object.
inline Box worldBox(const Object& object, const BoxCollider& collider) {
    const Vec3 scale = object.localScale();
    const Vec3 half = glm::abs(collider.size * scale) * 0.5f;
    // Most boxes are not turned: the same box, bit for bit, without the matrix.
    if (object.rotation() == Quat{1, 0, 0, 0}) {
        const Vec3 centre = object.position() + collider.center * scale;
        return {centre - half, centre + half};
    }
    const glm::mat3 turn = glm::mat3_cast(object.rotation());
    Vec3 extent{0, 0, 0};
    for (int axis = 0; axis < 3; ++axis) extent += glm::abs(turn[axis]) * half[axis];
    const Vec3 centre = object.position() + object.rotation() * (collider.center * scale);
    return {centre - extent, centre + extent};
}

}  // namespace laneshift
