#pragma once

#include <cmath>
#include <optional>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Time.hpp"

namespace laneshift {

// What the scenery scrollers share: every frame a fixed step while the run goes on; then,
// whatever the time scale, a piece at or below its threshold makes way: re-created further
// ahead if the run goes on and the piece wraps, and destroyed. Each scroller `Piece` names its
// step(), its threshold() (the world z at or below which the piece has passed) and its gap()
// (how far ahead of the passed piece its copy goes; none for a piece that only leaves). They are
// called directly, not through the table: this runs for every piece of scenery every frame.
template <class Piece>
class Scroller : public Component {
public:
    void onFrame() override {
        Piece& piece = static_cast<Piece&>(*this);
        // Only a running game moves scenery or copies it; a passed piece goes whatever the scale.
        const bool running = time().scale() == 1.0f;
        if (running) piece.step();
        const Vec3 at = object().position();
        if (at.z > piece.threshold()) return;
        if (const std::optional<float> ahead = piece.gap(); running && ahead)
            object().copy({at.x, at.y, at.z + *ahead}, object().rotation());
        object().destroy();
    }

protected:
    // Toward (own x, own y, z) by at most `distance`, never beyond it.
    void stepTowards(float z, float distance) {
        // Object::moveTowards toward a point on the piece's own line, where the offset is
        // (0, 0, dz): its operations on the coordinates they touch, so the same result bit for
        // bit (for finite positions) at a fraction of the cost.
        const Vec3 at = object().position();
        const float dz = z - at.z;
        const float away = std::sqrt(dz * dz);
        if (away <= distance || away == 0.0f) {
            object().setPosition({at.x, at.y, z});
            return;
        }
        const float across = 0.0f / away * distance;
        object().setPosition({at.x + across, at.y + across, at.z + dz / away * distance});
    }
    // Along the object's own backward axis.
    void stepBack(float distance) { object().translate({0, 0, -distance}); }
};

}  // namespace laneshift
