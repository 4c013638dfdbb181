#pragma once

#include "platform/Component.hpp"
#include "platform/Types.hpp"

namespace laneshift {

// A plain coloured rectangle filling its object's UiRect.
class Panel final : public Component {
public:
    Color color{1, 1, 1, 1};
    FIELDS(Panel, color)
    ENGINE_COMPONENT
};

}  // namespace laneshift
