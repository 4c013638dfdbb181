#pragma once

#include "platform/Types.hpp"

namespace laneshift {

class BoxCollider;
class Object;

// An axis-aligned world box.
struct Box {
    Vec3 min, max;
};

// The world box of a collider: its size and centre scaled, turned with its object.
Box worldBox(const Object& object, const BoxCollider& collider);

}  // namespace laneshift
