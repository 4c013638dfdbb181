#include "track/Scroller.hpp"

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
    const Vec3 at = object().position();
    object().moveTowards({at.x, at.y, z}, distance);
}

void Scroller::stepBack(float distance) { object().translate({0, 0, -distance}); }

}  // namespace laneshift
