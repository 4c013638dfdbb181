#pragma once

#include "track/Scroller.hpp"

namespace laneshift {

// Scrolls a track section toward the cube and re-creates it 200 further ahead once it has
// passed. While every frame so far has been slow it steps double; the first fast frame fixes
// the normal step for the rest of the section's life.
class trackMove : public Scroller {
public:
    FIELDS(trackMove)

protected:
    void step() override;
    float threshold() const override { return static_cast<float>(instPos); }
    std::optional<float> gap() const override { return 200.0f; }

private:
    int instPos = -20;
    int speed = 1;
    bool once = false;

    void checkFrameRate();
};

}  // namespace laneshift
