#pragma once

#include "track/Scroller.hpp"

namespace laneshift {

// Carries an island or a plate toward the cube and removes it once it reaches z = -20.
class IcelandMove : public Scroller<IcelandMove> {
public:
    FIELDS(IcelandMove)

protected:
    friend Scroller;
    void step();
    float threshold() const { return static_cast<float>(instPos); }
    std::optional<float> gap() const;

private:
    int instPos = -20;
    int speed = 1;
};

}  // namespace laneshift
