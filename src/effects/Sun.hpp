#pragma once

#include "platform/Component.hpp"

namespace laneshift {

// Turns its object half a turn about each of its own axes every frame, which together leave it
// as it was.
class Sun : public Component {
public:
    FIELDS(Sun)

    void onFrame() override;
};

}  // namespace laneshift
