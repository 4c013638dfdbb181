#pragma once

#include "platform/Component.hpp"

namespace laneshift {

// Marks the continue panel; it has no fields and does nothing.
class ResumePanelController : public Component {
    FIELDS(ResumePanelController)
};

}  // namespace laneshift
