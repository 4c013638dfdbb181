#pragma once

#include "platform/Component.hpp"
#include "platform/Object.hpp"

namespace laneshift {

// The tutorial's skip button: marks the tutorial as offered and goes back to the menu. The step
// stays stored, so the tutorial resumes from it next time.
class SkipStudy : public Component {
public:
    Object* loadingPanel = nullptr;  // covers the scene before the load
    FIELDS(SkipStudy, loadingPanel)
    METHODS(SkipStudy, skipStudyFunc)

    void skipStudyFunc();
};

}  // namespace laneshift
