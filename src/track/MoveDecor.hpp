#pragma once

#include "track/Scroller.hpp"

namespace laneshift {

// Scrolls a decoration along its own backward axis until it has passed, then removes it for
// good.
class MoveDecor : public Scroller<MoveDecor> {
public:
    FIELDS(MoveDecor)

protected:
    friend Scroller;
    void step();
    float threshold() const;
    std::optional<float> gap() const;
};

}  // namespace laneshift
