#pragma once

#include "platform/Component.hpp"

namespace laneshift {

// Turns its object one degree about its own vertical axis every frame, paused or not.
class Planet : public Component {
public:
    FIELDS(Planet)

    void onFrame() override;
};

}  // namespace laneshift
