#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "app/WorldBox.hpp"

namespace laneshift {

// Judges whether the obstacles ahead leave the cube a way through: a wall across every lane that
// no lane change, jump or slide passes. It reads only the obstacles' boxes and what the cube's
// moves can do, never what a player or the bot chose; the cube may start anywhere between the
// outer lanes.
class WallFinder {
public:
    // The cube as it stands, and what its moves reach.
    struct Cube {
        Box box;              // standing, on the ground
        float leftX, rightX;  // centres of the outer lanes: the cube goes no further
        float slideHeight;    // the cube's height while it slides
        float jumpSpeed;      // upward speed at take-off, units a second
        double fps;           // frames a second: the track steps once a frame
    };
    // What closes the way, when something does.
    struct Wall {
        std::vector<std::size_t> obstacles;  // indices into the boxes given, left to right
        int frames = 0;                      // frames from now until no way is left
    };

    // The wall that the obstacles' `boxes` make ahead of `cube`, if they make one.
    static std::optional<Wall> find(const Cube& cube, const std::vector<Box>& boxes);

    // Whether the cube can jump over, or slide under, an obstacle `box`.
    static bool jumpable(const Cube& cube, const Box& box);
    static bool slidable(const Cube& cube, const Box& box);
};

}  // namespace laneshift
