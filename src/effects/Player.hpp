#pragma once

#include <cstdint>

#include "effects/LaneAnimation.hpp"
#include "platform/Component.hpp"

namespace laneshift {

// A lane changer driven by the arrow keys alone.
class Player : public Component {
public:
    float lenCube = 0.6f;  // lane width
    std::int32_t dx = 0;   // lane: -1, 0 or 1
    FIELDS(Player, lenCube, dx)
    METHODS(Player, cleanAnim)

    void onFrame() override;

    void cleanAnim();

private:
    LaneAnimation anim() const;
};

}  // namespace laneshift
