#pragma once

#include "platform/Component.hpp"
#include "platform/Text.hpp"

namespace laneshift {

// Caps the application at 45 frames a second, for the rest of the process, and shows the rate
// of the last real frame.
class fpsController : public Component {
public:
    Text* fpsCount = nullptr;  // "FPS: 45"
    FIELDS(fpsController, fpsCount)

    void onCreate() override;
    void onFrame() override;
};

}  // namespace laneshift
