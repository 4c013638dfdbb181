/*
 * Activates the overlay and then the end-of-run panel in each frame that finds the carrying object
 * below y -2; exactly -2 does not count.
 */
#include "track/RoofControll.hpp"

#include "platform/Object.hpp"

namespace laneshift {

void RoofControll::onFrame() {
    if (object().position().y >= -2) return;
    bg->setActive(true);
    restartPanel->setActive(true);
}

std::optional<FieldProblem> RoofControll::onBuilt() {
    if (!restartPanel) return FieldProblem{"restartPanel", "the end-of-run panel, not null"};
    if (!bg) return FieldProblem{"bg", "the overlay behind the panels, not null"};
    return std::nullopt;
}

}  // namespace laneshift
