#pragma once

#include <cstdint>

#include "platform/Component.hpp"

namespace laneshift {

// Opens another scene when its method is called: the placeholder scenes' way back to the menu.
class SceneLink : public Component {
public:
    std::int32_t index = 0;  // the build index to open
    FIELDS(SceneLink, index)
    METHODS(SceneLink, open)

    // Loads scene `index` at the end of the frame.
    void open();
};

}  // namespace laneshift
