#pragma once

#include "track/Scroller.hpp"

namespace laneshift {

// Carries an island or a plate toward the cube and removes it once it reaches z = -20.
class IcelandMove : public Scroller {
public:
    FIELDS(IcelandMove)

protected:
    void step() override;
    float threshold() const override { return static_cast<float>(instPos); }
    std::optional<float> gap() const override;

private:
    int instPos = -20;
    int speed = 1;
};

}  // namespace laneshift
