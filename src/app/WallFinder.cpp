#include "app/WallFinder.hpp"

#include <algorithm>
#include <cmath>

namespace laneshift {

namespace {

// The cube's moves and the track's, as the run's controller and movers make them.
constexpr float kTrackStep = 0.25f;    // units a frame the obstacles come closer
constexpr float kLaneStep = 0.1f;      // units a frame the cube moves across
constexpr float kGravity = 9.81f;      // units a second squared, the physics world's
constexpr float kSlideSeconds = 1.6f;  // a slide's length
constexpr float kNarrowest = 1e-3f;    // a way narrower than this is no way

// The x values the cube's centre may hold, as closed intervals, left to right.
using Ways = std::vector<std::pair<float, float>>;

// Every way widened by a frame's move across, within the outer lanes.
Ways widen(const Ways& ways, float left, float right) {
    Ways out;
    for (auto [from, to] : ways) {
        from = std::max(left, from - kLaneStep);
        to = std::min(right, to + kLaneStep);
        if (!out.empty() && from <= out.back().second)
            out.back().second = std::max(out.back().second, to);
        else
            out.emplace_back(from, to);
    }
    return out;
}

// The ways left once the centres in the open interval (from, to) are closed.
Ways close(const Ways& ways, float from, float to) {
    Ways out;
    for (const auto& [a, b] : ways) {
        if (std::min(b, from) - a >= kNarrowest) out.emplace_back(a, std::min(b, from));
        if (b - std::max(a, to) >= kNarrowest) out.emplace_back(std::max(a, to), b);
    }
    return out;
}

// The track's travel while the cube's bottom stays above `height` after a jump.
float airborneTravel(const WallFinder::Cube& cube, float height) {
    const float square = cube.jumpSpeed * cube.jumpSpeed - 2 * kGravity * height;
    if (square <= 0) return 0;
    const float seconds = 2 * std::sqrt(square) / kGravity;
    return seconds * static_cast<float>(cube.fps) * kTrackStep;
}

// How far the obstacle's box must pass the cube's: its length and the cube's.
float passingLength(const WallFinder::Cube& cube, const Box& box) {
    return (box.max.z - box.min.z) + (cube.box.max.z - cube.box.min.z);
}

}  // namespace

bool WallFinder::jumpable(const Cube& cube, const Box& box) {
    return passingLength(cube, box) <= airborneTravel(cube, box.max.y - cube.box.min.y);
}

bool WallFinder::slidable(const Cube& cube, const Box& box) {
    const float slideTravel = kSlideSeconds * static_cast<float>(cube.fps) * kTrackStep;
    return box.min.y - cube.box.min.y >= cube.slideHeight &&
           passingLength(cube, box) <= slideTravel;
}

std::optional<WallFinder::Wall> WallFinder::find(const Cube& cube, const std::vector<Box>& boxes) {
    // Only what the standing cube would hit and no jump or slide passes can close a way.
    std::vector<std::size_t> hard;
    float lastZ = cube.box.min.z;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& box = boxes[i];
        const bool inReach = box.max.y > cube.box.min.y && box.min.y < cube.box.max.y;
        if (!inReach || box.max.z <= cube.box.min.z || jumpable(cube, box) || slidable(cube, box))
            continue;
        hard.push_back(i);
        lastZ = std::max(lastZ, box.max.z);
    }
    const float halfWidth = (cube.box.max.x - cube.box.min.x) * 0.5f;
    Ways ways{{cube.leftX, cube.rightX}};
    Wall wall;  // every obstacle that has closed a way so far
    const int lastFrame = static_cast<int>(std::ceil((lastZ - cube.box.min.z) / kTrackStep));
    for (int frame = 0; frame <= lastFrame && !ways.empty(); ++frame) {
        if (frame > 0) ways = widen(ways, cube.leftX, cube.rightX);
        const float travel = kTrackStep * static_cast<float>(frame);
        for (const std::size_t i : hard) {
            const Box& box = boxes[i];
            if (box.min.z - travel >= cube.box.max.z || box.max.z - travel <= cube.box.min.z)
                continue;
            ways = close(ways, box.min.x - halfWidth, box.max.x + halfWidth);
            if (std::find(wall.obstacles.begin(), wall.obstacles.end(), i) == wall.obstacles.end())
                wall.obstacles.push_back(i);
        }
        wall.frames = frame;
    }
    if (!ways.empty()) return std::nullopt;
    std::sort(wall.obstacles.begin(), wall.obstacles.end(),
              [&](std::size_t a, std::size_t b) { return boxes[a].min.x < boxes[b].min.x; });
    return wall;
}

}  // namespace laneshift
