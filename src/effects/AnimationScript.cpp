#include "effects/AnimationScript.hpp"

#include <algorithm>
#include <cstring>

#include "platform/Object.hpp"
#include "platform/Time.hpp"

namespace laneshift {

void AnimationScript::onFrame() {
    if (!isAnimated) return;
    if (isRotating) rotate();
    if (isFloating) drift();
    if (isScaling) pulse();
}

void AnimationScript::rotate() {
    const Vec3 degrees = rotationAngle * rotationSpeed * time().deltaTime();
    // At a steady frame rate every frame turns by the same angles (bit for bit, signed zeros
    // too): their sines are taken once.
    if (!turn_ || std::memcmp(&turn_->degrees, &degrees, sizeof degrees) != 0)
        turn_ = Turn{degrees, eulerDegrees(degrees)};
    object().setLocalRotation(object().localRotation() * turn_->rotation);
}

// The sign flips only when a rising phase ends, so the phases run +, -, -, +.
void AnimationScript::drift() {
    floatTimer_ += time().deltaTime();
    object().translate({0, 0, floatSpeed});
    if (goingUp_ && floatTimer_ >= floatRate) {
        goingUp_ = false;
        floatTimer_ = 0;
        floatSpeed = -floatSpeed;
    } else if (!goingUp_ && floatTimer_ >= floatRate) {
        goingUp_ = true;
        floatTimer_ = 0;
    }
}

void AnimationScript::pulse() {
    scaleTimer_ += time().deltaTime();
    const Vec3 aim = scalingUp_ ? endScale : startScale;
    const float fraction = std::clamp(scaleSpeed * time().deltaTime(), 0.0f, 1.0f);
    object().setLocalScale(glm::mix(object().localScale(), aim, fraction));
    if (scaleTimer_ >= scaleRate) {
        scaleTimer_ = 0;
        scalingUp_ = !scalingUp_;
    }
}

}  // namespace laneshift
