#pragma once

#include <array>
#include <optional>
#include <vector>

#include "app/InputEvent.hpp"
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
    // An axis-aligned world box.
    struct Box {
        Vec3 min, max;
    };

    // The pointer events of this frame's input phase, written as an input file would give them.
    std::vector<InputEvent> due(Engine& engine);

private:
    enum class Move { None, Left, Right, Jump, Slide };

    // The nearest obstacle ahead in one lane that the standing cube would hit.
    struct Lane {
        float gap;                  // from the cube's front to the obstacle's near face
        float top = 0, bottom = 0;  // the obstacle's height above the cube's bottom
        float cubeHeight = 1;

        bool clear() const;
        bool jumpable() const;
        bool slidable() const;
    };

    // The cube's controller (its MovePlayer), or null when the scene has none.
    const Component* findController(Engine& engine);
    Move choose(Engine& engine, const Object& cube, const Component& controller);
    // The world boxes of the solid colliders of the objects tagged "Enemy", and of the others
    // whose top is level with the cube's bottom: the ground it can run on.
    void readObstacles(Engine& engine, const Object& cube, const Box& self);
    // How far ahead of the cube's box `self`, moved across to `laneX`, the ground goes on.
    float groundAhead(const Box& self, float laneX) const;
    // What stands nearest ahead of the cube's box `self` moved across to `laneX`.
    Lane ahead(const Box& self, float laneX) const;
    // `lanes` left to right; `here` the cube's.
    Move dodgeOrPass(const std::array<Lane, 3>& lanes, int here, bool canJump) const;

    Handle controller_;
    std::vector<Box> obstacles_;  // read anew at each decision
    std::vector<Box> ground_;
    std::optional<float> lastCubeX_;
    int waitFrames_ = 0;  // frames before the next swipe may come
};

}  // namespace laneshift
