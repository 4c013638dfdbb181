/*
 * Shows or hides the introduction panel; without one it does nothing.
 */
#include "menus/StudyController.hpp"

namespace laneshift {

void StudyController::setStudyPanelActive(bool active) {
    if (studyPanel) studyPanel->setActive(active);
}

}  // namespace laneshift
