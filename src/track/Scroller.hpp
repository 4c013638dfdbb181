#pragma once

#include <optional>

#include "platform/Component.hpp"

namespace laneshift {

// What the scenery scrollers share: every frame a fixed step while the run goes on; then,
// whatever the time scale, a piece at or below its threshold makes way: re-created further
// ahead if the run goes on and the piece wraps, and destroyed. Each scroller names its step, its
// threshold and how far ahead its copy goes.
class Scroller : public Component {
public:
    void onFrame() override;

protected:
    // One frame's motion (and whatever the scroller does right after it).
    virtual void step() = 0;
    // The world z at or below which the piece has passed.
    virtual float threshold() const = 0;
    // How far ahead of the passed piece its copy goes; none for a piece that only leaves.
    virtual std::optional<float> gap() const = 0;

    // Toward (own x, own y, z) by at most `distance`, never beyond it.
    void stepTowards(float z, float distance);
    // Along the object's own backward axis.
    void stepBack(float distance);
};

}  // namespace laneshift
