#pragma once

#include <optional>

#include "platform/Component.hpp"
#include "platform/Types.hpp"

namespace laneshift {

// A decoration's motion: a turn per second, a drift to and fro per frame, and a scale pulse.
class AnimationScript : public Component {
public:
    bool isAnimated = false;  // master switch
    bool isRotating = false;
    bool isFloating = false;
    bool isScaling = false;
    Vec3 rotationAngle{0, 0, 0};  // degrees a second per unit of speed, about its own axes
    float rotationSpeed = 0;
    float floatSpeed = 0;      // world units a frame along its own z axis; the sign flips
    float floatRate = 0;       // seconds of one drift phase
    Vec3 startScale{0, 0, 0};  // aimed at while shrinking
    Vec3 endScale{0, 0, 0};    // aimed at while growing
    float scaleSpeed = 0;      // blend rate toward the aim, per second
    float scaleRate = 0;       // seconds of one scale phase
    FIELDS(AnimationScript, isAnimated, isRotating, isFloating, isScaling, rotationAngle,
           rotationSpeed, floatSpeed, floatRate, startScale, endScale, scaleSpeed, scaleRate)

    void onFrame() override;

private:
    void rotate();
    void drift();
    void pulse();

    // The last frame's turn.
    struct Turn {
        Vec3 degrees;
        Quat rotation;
    };
    std::optional<Turn> turn_;
    bool goingUp_ = true;
    float floatTimer_ = 0;
    bool scalingUp_ = true;
    float scaleTimer_ = 0;
};

}  // namespace laneshift
