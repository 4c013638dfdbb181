#pragma once

#include "track/Scroller.hpp"

namespace laneshift {

// Scrolls a track section toward the cube and re-creates it 200 further ahead once it has
// passed. While every frame so far has been slow it steps double; the first fast frame fixes
// the normal step for the rest of the section's life.
class trackMove : public Scroller<trackMove> {
public:
    FIELDS(trackMove)

protected:
    friend Scroller;
    void step();
    float threshold() const { return static_cast<float>(instPos); }
    std::optional<float> gap() const { return 200.0f; }

private:
    int instPos = -20;
    int speed = 1;
    bool once = false;

    void checkFrameRate();
};

}  // namespace laneshift
