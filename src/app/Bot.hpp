#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "app/InputEvent.hpp"
#include "app/WorldBox.hpp"
#include "platform/Handle.hpp"
#include "platform/Types.hpp"

namespace laneshift {

class Component;
class Engine;
class Object;

// The autopilot of --bot: plays a run as a player would, through the same pointer a player
// swipes with. Each frame it reads the cube's lane and the obstacles (objects tagged "Enemy")
// ahead of it in the three lanes, and where the ground under each lane ends (a rooftop's edge,
// an island's shore), and swipes to change lane, jump or slide; once the run has ended it
// presses the end panel's button that plays again.
class Bot {
public:
    // The pointer events of this frame's input phase, written as an input file would give them.
    std::vector<InputEvent> due(Engine& engine);

private:
    // Drop: a down swipe in the air, which pushes a high cube down and so cuts its jump short.
    enum class Move { None, Left, Right, Jump, Slide, Drop };

    // The nearest obstacle ahead in one lane that the standing cube would hit.
    struct Lane {
        float gap;                  // from the cube's front to the obstacle's near face
        float top = 0, bottom = 0;  // the obstacle's height above the cube's bottom
        float cubeHeight = 1;
        // From the cube's front to the nearest obstacle that passes over the upright cube but
        // meets it leaning into a lane change; below 0 while one is over it.
        float overhead = std::numeric_limits<float>::infinity();
        bool edge = false;          // the ground ends there
        bool landsOnGround = true;  // a jump made in time comes down on ground
        bool jumpNow = false;       // a jump made now clears it and comes down on ground
        float rise = 0;             // how far it comes before a jump made now is above its top

        bool clear() const;
        bool jumpable() const;
        float jumpAt() const;  // the gap at which the jump is made
        bool slidable() const;
    };

    // The cube's controller (its MovePlayer), or null when the scene has none.
    const Component* findController(Engine& engine);
    Move choose(Engine& engine, const Object& cube, const Component& controller);
    // The cube's size upright (the largest seen unturned, since the slide's pose shrinks it)
    // and leaning into a lane change (its animator's lean turns that box), and how long the
    // lean lasts.
    void measure(const Object& cube, const Box& now);
    // The cube's box `now` at its upright size, standing on the same bottom.
    Box upright(const Box& now) const;
    // The cube's box `self` down on the ground's top under it: a lean lifts the cube, which
    // settles back a few frames after.
    Box onFloor(const Box& self) const;
    // The world boxes of the solid colliders of the objects tagged "Enemy", and of the others
    // whose top is level with where the cube last stood: the ground it can run on.
    void readObstacles(Engine& engine, const Object& cube);
    // On the ground: a swipe into the lane beside that has a multiplier ahead, with room to get
    // there and to run on past it.
    Move toMultiplier(const std::array<Lane, 3>& lanes, int here, const Box& self, float x) const;
    // In the air over no ground: a swipe toward the nearest lane that has ground to come down on.
    Move steerToLand(const Box& self, float x, float width) const;
    // How far ahead of the cube's box `self`, moved across to `laneX`, the ground goes on.
    float groundAhead(const Box& self, float laneX) const;
    // Where the ground in `laneX` that goes on from z `from` ends, looked for up to `until`.
    float groundEnd(float laneX, float from, float until) const;
    // Whether ground beginning at z `from` or beyond will be under the cube in `laneX` once the
    // ground has come `travel` closer.
    bool groundAt(const Box& self, float laneX, float travel,
                  float from = -std::numeric_limits<float>::infinity()) const;
    // Of the obstacles, what `ahead` and `overhead` look at in every lane, for the cube's box
    // `self` (picked once a decision: only where they are across depends on the lane).
    void pickObstacles(const Box& self);
    // What stands nearest ahead of the cube's box `self` moved across to `laneX`: what it would
    // hit now, or where it comes down.
    Lane ahead(const Box& self, float laneX) const;
    // How far an obstacle comes toward the airborne cube, rising at `speed`, before the cube's
    // bottom is down to `top`: 0 once it is.
    float travelUntilBelow(float top, const Box& self, float speed) const;
    // Whether a full jump comes down on no ground in any lane the cube can steer to, while one
    // cut short now, the cube rising at `pushed` after the push, comes down well onto some.
    bool dropLands(const Box& self, float x, float pushed) const;
    // The overhead gap of a Lane in `laneX` (above), for the upright cube's box `self`.
    float overhead(const Box& self, float laneX) const;
    // Whether a lane change through `lane` leans into nothing overhead while the lean lasts.
    bool leansClear(const Lane& lane) const;
    // An edge is jumped when a jump comes down on ground beyond it in some lane the cube can
    // steer to, and waiting longer would cut the margin; or at the last moment.
    bool edgeInReach(const Lane& lane, const Box& self, float x) const;
    // Whether to jump `edge` now to come down on the ground in `laneX` that begins at z `from`
    // or beyond.
    bool timeToLand(const Box& self, float laneX, const Lane& edge, float from) const;
    // Whether a jump whose ground comes `travel` closer comes down clear of every obstacle in
    // `laneX` that stands higher than a step.
    bool landsClear(const Box& self, float laneX, float travel) const;
    // `lanes` left to right; `here` the cube's; `self` its box at x.
    Move dodgeOrPass(const std::array<Lane, 3>& lanes, int here, bool canJump, const Box& self,
                     float x) const;

    // What the leaning box was last worked out from.
    struct Lean {
        Handle animator;
        Vec3 standHalf{0, 0, 0};
        float blendTime = 0;
        bool operator==(const Lean&) const = default;
    };

    // The controller's fields read each frame, looked up by name once per controller.
    struct ControllerFields {
        Handle of;
        const std::int32_t* lane = nullptr;
        const float* width = nullptr;
        const bool* canJump = nullptr;
        const bool* unbounded = nullptr;
    };

    Handle controller_;
    ControllerFields fields_;
    std::vector<Box> obstacles_;  // read anew at each decision
    std::vector<Box> inReach_;    // of them, those in reach of the cube and not behind it
    std::vector<Box> overheads_;  // and those the lean may meet overhead
    std::vector<Box> ground_;
    std::vector<Box> multipliers_;  // their trigger boxes
    std::vector<Box> steps_;        // ground a step below it, on the ground: it may drop down to it
    std::optional<float> lastCubeX_;
    Vec3 standHalf_{0, 0, 0};  // half the upright cube's box
    Vec3 leanHalf_{0, 0, 0};   // and the leaning cube's
    float leanSeconds_ = 0;    // how long a lean lasts
    std::optional<Lean> lean_;
    bool down_ = false;                       // in the slide's pose
    float standY_ = 0;                        // the cube's bottom where it last stood
    bool airborne_ = false;                   // jumped, and not down yet
    int nearestLane_ = 0, farthestLane_ = 0;  // lanes it can reach, from its own
    float laneWidth_ = 1;
    float takeOff_ = 0;  // the cube's upward speed after a jump made now
    float rising_ = 0;   // the cube's upward speed, 0 on the ground
    float frameTime_ = 0;
    float jumpReach_ = 0;  // how far the ground comes while a jump is in the air
    int waitFrames_ = 0;   // frames before the next swipe may come
    int airFrames_ = 0;    // frames its own jump may still be in the air
    bool fallen_ = false;  // and whether it has been seen falling since
};

}  // namespace laneshift
