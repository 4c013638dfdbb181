#pragma once

#include <cstdint>
#include <optional>

#include "platform/Component.hpp"
#include "platform/Types.hpp"

namespace laneshift {

// What the obstacle movers share: every frame a fixed step along one of the object's own axes
// while the run goes on, then, whatever the time scale, retirement once it is well behind the
// cube. Each mover names its class-wide `speed`, its axis and its retirement rule.
class ObstacleMover : public Component {
public:
    void onFrame() override;

protected:
    ObstacleMover(float& speed, Vec3 axis) : speed_(speed), axis_(axis) {}
    // Whether the object has passed far enough behind the cube to be switched off.
    virtual bool passed() const = 0;
    // The rule of obstacles, platform pieces and sea pieces, by name.
    bool passedByName() const;

private:
    float& speed_;
    Vec3 axis_;
    bool once = false;
    // The z at or below which passedByName retires the object, from its name.
    mutable std::optional<std::uint32_t> labelsRead_;
    mutable float limit_ = 0;

    // Dormant: nothing calls these, so `speed` stays 1 for the whole run.
    void checkSpeed();
    Routine incrSpeed();
};

}  // namespace laneshift
