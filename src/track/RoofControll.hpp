#pragma once

#include "platform/Component.hpp"

namespace laneshift {

// Shows the end-of-run panel over its overlay once the carrying object has fallen below y -2,
// and keeps showing them every frame while it stays there.
class RoofControll : public Component {
public:
    Object* pausePanel = nullptr;    // not used
    Object* restartPanel = nullptr;  // the end-of-run panel
    Object* bg = nullptr;            // the overlay behind the run's panels
    FIELDS(RoofControll, pausePanel, restartPanel, bg)

    void onFrame() override;
    // The two panels it shows must exist: a fall would otherwise find nothing to show.
    std::optional<FieldProblem> onBuilt() override;
};

}  // namespace laneshift
