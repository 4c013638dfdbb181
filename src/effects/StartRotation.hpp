#pragma once

#include "platform/Component.hpp"

namespace laneshift {

// Tilts its object at creation by a whole number of degrees from -5 to 4 about its own z axis.
class StartRotation : public Component {
public:
    FIELDS(StartRotation)

    void onCreate() override;
};

}  // namespace laneshift
