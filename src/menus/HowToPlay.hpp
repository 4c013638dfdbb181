#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Animator.hpp"
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/ParticleEffect.hpp"
#include "platform/RigidBody.hpp"
#include "platform/Types.hpp"

namespace laneshift {

// The tutorial's cube: the run's controller without the score, with looser swipe thresholds,
// the lane reached at once and a stored step that each lesson's swipe advances. An obstacle hit
// before the last step starts the tutorial over.
class HowToPlay : public Component {
public:
    float lenCube = 0.6f;                    // lane width, world units
    std::int32_t dx = 0;                     // lane: -1 left, 0 middle, 1 right
    Object* runParticle = nullptr;           // running dust, hidden by a jump
    ParticleEffect* fallParticle = nullptr;  // landing burst
    Vec2 endTouchPosition{0, 0};             // pointer at the last release, pixels, y up
    Vec2 screenPosition{0, 0};               // pointer at the last press made while running
    bool jump = true;                        // a jump is available
    std::vector<Object*> highlights;         // one hint per step, indexed by step
    Object* loadingPanel = nullptr;          // covers the scene before the restart
    FIELDS(HowToPlay, lenCube, dx, runParticle, fallParticle, endTouchPosition, screenPosition,
           jump, highlights, loadingPanel)
    METHODS(HowToPlay, move, cleanAnim, cleanAnimDown, restartRunParticle, fallParticleStart)

    void onCreate() override;
    // Press recording, arrow keys, the lane, the hint of the stored step.
    void onFrame() override;
    // Landing; an obstacle before the last step restarts the tutorial.
    void onContact(Object& other) override;

    // Judges one released press as a jump, a slide or a lane change.
    void move();
    void cleanAnim();
    void cleanAnimDown();
    void restartRunParticle();
    void fallParticleStart();

private:
    void arrowKeys();
    void showHints();
    bool slide(float startX, float startY, float endX, float endY);
    void changeLane(float startX, float endX);
    void turnTo(std::string_view side, std::string_view other);
    // Writes step `to` when the stored step is `from`: a step advances only from the one before.
    void advance(int from, int to);
    void setAnim(std::string_view parameter, bool value);
    bool anim(std::string_view parameter) const;
    void push(float up);

    Animator* animator_ = nullptr;
    RigidBody* body_ = nullptr;
};

}  // namespace laneshift
