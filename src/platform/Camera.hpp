#pragma once

#include "platform/Component.hpp"
#include "platform/Types.hpp"

namespace laneshift {

// A perspective view from its object's pose, looking along the object's forward axis.
class Camera final : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, in degrees
    float near = 0.3f;          // clip distances, world units
    float far = 1000.0f;
    Color background{0.19f, 0.3f, 0.47f, 1};  // where no sky material is set
    FIELDS(Camera, fieldOfView, near, far, background)
    ENGINE_COMPONENT
};

}  // namespace laneshift
