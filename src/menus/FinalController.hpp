#pragma once

#include "platform/Component.hpp"
#include "platform/Object.hpp"

namespace laneshift {

// The tutorial's end: 2 s after it comes into play it goes back to the menu.
class FinalController : public Component {
public:
    Object* loadingPanel = nullptr;  // covers the scene before the load
    FIELDS(FinalController, loadingPanel)
    METHODS(FinalController, finishStudy)

    void onCreate() override;

    void finishStudy();
};

}  // namespace laneshift
