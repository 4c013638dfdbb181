#pragma once

#include "track/Scroller.hpp"

namespace laneshift {

// Scrolls a ground tile along its own backward axis and re-creates it 91.799995 further ahead
// once it has passed.
class GroundMove : public Scroller<GroundMove> {
public:
    FIELDS(GroundMove)

protected:
    friend Scroller;
    void step() { stepBack(speed * 0.2f); }
    float threshold() const { return static_cast<float>(instPos); }
    // The float just below 91.8 (91.8f rounds above it, and every tile would creep forward).
    std::optional<float> gap() const { return 91.799995f; }

private:
    int instPos = -12;
    int speed = 1;
    bool once = false;

    // Dormant: nothing calls it, so `speed` stays 1.
    void checkSpeed();
};

}  // namespace laneshift
