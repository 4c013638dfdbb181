#pragma once

#include "game/Labels.hpp"
#include "platform/Animator.hpp"

namespace laneshift {

// The lane-change poses that the simpler lane changers share with the runner's cube.
class LaneAnimation {
public:
    explicit LaneAnimation(Animator* animator = nullptr) : animator_(animator) {}

    // "left" on and "right" off, or the mirror image.
    void lean(bool left) {
        set(labels::kRight, !left);
        set(labels::kLeft, left);
    }
    // Both leans off: the delayed "cleanAnim".
    void clear() {
        set(labels::kLeft, false);
        set(labels::kRight, false);
    }

private:
    void set(std::string_view parameter, bool value) {
        if (animator_) animator_->setBool(parameter, value);
    }

    Animator* animator_;
};

}  // namespace laneshift
