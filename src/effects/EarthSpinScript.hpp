#pragma once

#include "platform/Component.hpp"

namespace laneshift {

// Turns its object about the world's vertical axis, per second of game time.
class EarthSpinScript : public Component {
public:
    float speed = 10;  // degrees a second
    FIELDS(EarthSpinScript, speed)

    void onFrame() override;
};

}  // namespace laneshift
