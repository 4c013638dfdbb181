#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Animator.hpp"
#include "platform/Component.hpp"
#include "platform/NumberText.hpp"
#include "platform/Object.hpp"
#include "platform/ParticleEffect.hpp"
#include "platform/Preferences.hpp"
#include "platform/RigidBody.hpp"
#include "platform/Text.hpp"
#include "platform/Types.hpp"

namespace laneshift {

// The cube's controller: turns released swipes and arrow keys into lane changes, jumps and
// slides, steps the cube toward its lane, and keeps the run's score counter and HUD texts.
class MovePlayer : public Component {
public:
    float lenCube = 0.6f;            // lane width, world units
    std::string recordName = "hi0";  // preferences key of this map's record
    std::int32_t dx = 0;             // lane: -1 left, 0 middle, 1 right (unbounded on islands)
    Text* score = nullptr;           // HUD score text
    Text* hi = nullptr;              // HUD record text
    static std::int32_t cnt;         // the run's score counter; outlives scene loads
    Object* runParticle = nullptr;   // running dust, hidden during a jump
    Object* bg = nullptr;            // the panels' overlay: the counter stands still under it
    ParticleEffect* fallParticle = nullptr;  // landing burst
    bool iceland = false;                    // lifts the lane bounds
    Vec2 endTouchPosition{0, 0};             // pointer at the last release, pixels, y up
    Vec2 screenPosition{0, 0};               // pointer at the last press made while running
    bool jump = true;                        // a jump is available
    FIELDS(MovePlayer, lenCube, recordName, dx, score, hi, runParticle, bg, fallParticle, iceland,
           endTouchPosition, screenPosition, jump)
    METHODS(MovePlayer, move, cleanAnim, cleanAnimDown, restartRunParticle)

    void onCreate() override;
    void onFrame() override;
    // Landing: any solid contact gives the jump back.
    void onContact(Object& other) override;

    // Judges one released press as a jump, a slide or a lane change.
    void move();
    void cleanAnim();
    void cleanAnimDown();
    void restartRunParticle();

private:
    Routine scoreTick();
    bool bgShown() const;
    bool slide(float startX, float startY, float endX, float endY);
    void changeLane(float startX, float endX);
    void setAnim(std::string_view parameter, bool value);
    bool anim(std::string_view parameter) const;
    void push(float up);

    Animator* animator_ = nullptr;
    RigidBody* body_ = nullptr;
    PreferenceRead record_;
    NumberText scoreText_{"Score: "}, hiText_{"HI: "};
};

}  // namespace laneshift
