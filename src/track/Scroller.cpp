#include "track/Scroller.hpp"

#include <cmath>

#include "platform/Object.hpp"
#include "platform/Time.hpp"

namespace laneshift {

void Scroller::onFrame() {
    // Only a running game moves scenery or copies it; a passed piece goes whatever the scale.
    const bool running = time().scale() == 1.0f;
    if (running) step();
    const Vec3 at = object().position();
    if (at.z > threshold()) return;
    if (const std::optional<float> ahead = gap(); running && ahead)
        object().copy({at.x, at.y, at.z + *ahead}, object().rotation());
    object().destroy();
}

void Scroller::stepTowards(float z, float distance) {
    // Object::moveTowards toward a point on the piece's own line, where the offset is (0, 0, dz):
    // its operations on the coordinates they touch, so the same result bit for bit (for finite
    // positions) at a fraction of the cost; this runs for every piece of scenery every frame.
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

void Scroller::stepBack(float distance) { object().translate({0, 0, -distance}); }

}  // namespace laneshift
