#pragma once

#include "track/Scroller.hpp"

namespace laneshift {

// Scrolls a decoration along its own backward axis until it has passed, then removes it for
// good.
class MoveDecor : public Scroller {
public:
    FIELDS(MoveDecor)

protected:
    void step() override;
    float threshold() const override;
    std::optional<float> gap() const override;
};

}  // namespace laneshift
