#pragma once

#include "track/Scroller.hpp"

namespace laneshift {

// Scrolls a building toward the cube and re-creates it further ahead once it has passed: 100
// ahead on the base map, 140 on the others.
class BuildingMove : public Scroller<BuildingMove> {
public:
    FIELDS(BuildingMove)

protected:
    friend Scroller;
    void step() { stepTowards(static_cast<float>(instPos), speed * 0.2f); }
    float threshold() const { return static_cast<float>(instPos); }
    std::optional<float> gap() const;

private:
    int instPos = -20;
    int speed = 1;
    bool once = false;

    // Dormant: nothing calls it, so `speed` stays 1.
    void checkSpeed();
};

}  // namespace laneshift
