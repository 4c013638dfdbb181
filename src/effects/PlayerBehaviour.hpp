#pragma once

#include <cstdint>

#include "effects/LaneAnimation.hpp"
#include "platform/Component.hpp"
#include "platform/Text.hpp"
#include "platform/Types.hpp"

namespace laneshift {

// A swipe-driven lane changer with its own counter: any release right of its press moves one
// lane right, any other release one lane left.
class PlayerBehaviour : public Component {
public:
    float lenCube = 0.6f;         // lane width
    std::int32_t dx = 0;          // lane: -1, 0 or 1
    Text* score = nullptr;        // shows cnt
    static std::int32_t cnt;      // its own counter; outlives scene loads
    Vec2 endTouchPosition{0, 0};  // pointer at the last release, pixels, y up
    Vec2 screenPosition{0, 0};    // pointer at the last press
    FIELDS(PlayerBehaviour, lenCube, dx, score, endTouchPosition, screenPosition)
    OPTIONAL_FIELDS(score)
    METHODS(PlayerBehaviour, cleanAnim)

    void onCreate() override;
    void onFrame() override;

    void cleanAnim();

private:
    Routine tick();
    void swipe();
    void arrowKeys();

    LaneAnimation anim_;
};

}  // namespace laneshift
