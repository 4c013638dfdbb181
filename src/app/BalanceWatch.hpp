#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/WallFinder.hpp"
#include "platform/FieldCodec.hpp"
#include "platform/Handle.hpp"

namespace laneshift {

class Component;
class Engine;
class Object;
struct StaticInfo;

// Watches the runs of a headless session for the balance report (--balance): a run is the life
// of one scene with the player's cube, from its start to its death and on until the next scene.
// It reads what the game did (contacts, fields, the score counter) and judges the walls ahead
// with WallFinder; the game's rules stay in the game.
class BalanceWatch {
public:
    explicit BalanceWatch(Engine& engine);

    // After every frame: a new scene starts a run, a death ends its life, a wall is noted.
    void afterFrame();
    // The report's `runs`: every run so far, the last one as it stands.
    Json runs() const;

private:
    struct Death {
        std::int64_t frame;
        double time;           // game seconds since the run started
        std::string cause;     // "obstacle" or "fall"
        std::string obstacle;  // the template it was copied from, for an obstacle
        int lane;
        double fps;
    };
    struct Moment {
        std::int64_t frame;
        double time;
        int frames;  // until no way is left
        float gap;   // from the cube's front to the nearest obstacle of the wall
        std::vector<std::string> obstacles;
    };
    struct Run {
        int scene = 0;
        std::int64_t startFrame = 0;
        double startTime = 0;
        double survived = 0;
        std::int64_t score = 0;
        int coins = 0;
        int multipliers = 0;
        std::optional<Death> death;
        std::vector<Moment> unfair;
    };

    void contact(const Object& a, const Object& b, bool trigger);
    void startRun();
    void die(std::string cause, const Object* obstacle);
    bool alive() const;
    void findWall(const Object& cube);
    // The lanes and the cube's moves, read off the cube once it stands in its lane.
    std::optional<WallFinder::Cube> measure(const Object& cube);
    std::int64_t score() const;

    Engine& engine_;
    std::vector<Run> runs_;
    std::size_t scenesSeen_ = 0;
    const Object* cube_ = nullptr;  // of the current run's scene
    const Component* controller_ = nullptr;
    const Component* triggers_ = nullptr;
    const StaticInfo* counter_ = nullptr;
    Vec3 size_{0, 0, 0};  // the standing cube's box, as the run started
    float ground_ = 0;    // where its bottom rested last
    std::optional<float> leftLane_;
    std::optional<float> lastX_;
    float slideHeight_ = 0;
    std::vector<Box> boxes_;
    std::vector<std::uint64_t> walled_;  // colliders already in a noted wall
};

}  // namespace laneshift
