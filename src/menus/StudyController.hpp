#pragma once

#include "platform/Component.hpp"
#include "platform/Object.hpp"

namespace laneshift {

// Holds the panel that introduces the tutorial; the menu opens it, its own buttons close it.
class StudyController : public Component {
public:
    Object* studyPanel = nullptr;
    FIELDS(StudyController, studyPanel)
    METHODS(StudyController, setStudyPanelActive)

    void setStudyPanelActive(bool active);
};

}  // namespace laneshift
