/*
 * Builds one record for each scene that has the player's cube. Two paths feed the last record: the
 * physics watch reports contacts as they happen, and afterFrame opens records, notices falls,
 * judges walls and refreshes the score. The cube and component pointers belong to the current
 * scene and are looked up again when the next one starts. A death fixes the survival time and ends
 * the search for walls, while score and pickups go on counting.
 */
#include "app/BalanceWatch.hpp"

#include <algorithm>
#include <cmath>

#include "app/ReportWriter.hpp"
#include "game/Labels.hpp"
#include "platform/Animator.hpp"
#include "platform/BoxCollider.hpp"
#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "platform/RigidBody.hpp"
#include "platform/Statics.hpp"

namespace laneshift {

namespace {

constexpr float kJumpForce = 350;  // the controller's jump, for one physics step
constexpr float kGravity = 9.81f;
constexpr float kHorizon = 15;    // units ahead of the cube within which walls are judged
constexpr float kAtRest = 0.01f;  // units a second up or down: the cube stands on something

// Gives null when no component has that type name; startRun then starts no run for a missing
// MovePlayer, and falls go unnoticed for a missing Triggers.
const Component* componentNamed(const Object& object, std::string_view type) {
    for (const auto& component : object.components())
        if (component->info().name == type) return component.get();
    return nullptr;
}

// The template a copy was made from, or the object itself.
std::string templateOf(const Object& object) {
    return object.blueprint() ? object.blueprint()->path : object.path();
}

// Both halves of the handle go into the key, so a later object with the same index but another
// generation counts as a different collider.
std::uint64_t key(Handle handle) { return (std::uint64_t{handle.index} << 32) | handle.generation; }

// The cube's height while its slide pose holds, from the pose the animator blends in.
float slideHeight(const Object& cube, const Box& standing) {
    const float height = standing.max.y - standing.min.y;
    const auto* animator = cube.get<Animator>();
    const auto pose = animator ? animator->poses.find(std::string(labels::kDown))
                               : std::map<std::string, AnimatorPose>::const_iterator{};
    if (!animator || pose == animator->poses.end()) return height;
    // A collider size in the pose comes before a scale. It is in the cube's own units, hence the
    // factor.
    if (pose->second.colliderSize) return pose->second.colliderSize->y * cube.localScale().y;
    // The standing height already includes the current scale, so that is divided out: 2 units high
    // at scale 2, with a pose scale of 1, gives 2 * 1 / 2 = 1.
    if (pose->second.scale) return height * pose->second.scale->y / cube.localScale().y;
    return height;
}

}  // namespace

BalanceWatch::BalanceWatch(Engine& engine) : engine_(engine) {
    for (const StaticInfo& value : allStatics())
        if (value.name == "MovePlayer.cnt") counter_ = &value;
    // The callback holds a pointer to this object, so the watch must live as long as physics can
    // call it.
    engine_.physics().setWatch(
        [this](const Object& a, const Object& b, bool trigger) { contact(a, b, trigger); });
}

void BalanceWatch::afterFrame() {
    // The length of the history is compared and not the scene index, which would be the same after
    // loading one scene twice.
    if (engine_.scenes().history().size() != scenesSeen_) {
        scenesSeen_ = engine_.scenes().history().size();
        startRun();
    }
    if (!cube_ || runs_.empty()) return;
    Run& run = runs_.back();
    const auto* fallen = triggers_ ? fieldOf<bool>(*triggers_, "firstSecondOfFall") : nullptr;
    // The game's flag turning false is what marks the fall. This comes before the survival time is
    // updated, so that die has the last word on it.
    if (alive() && fallen && !*fallen) die("fall", nullptr);
    if (alive()) {
        run.survived = engine_.time().gameTime() - run.startTime;
        // Frames with time stopped or slowed are not judged.
        if (engine_.time().scale() == 1.0f) findWall(*cube_);
    }
    run.score = score();
}

void BalanceWatch::startRun() {
    cube_ = engine_.scene().find(labels::kCubeName);
    controller_ = cube_ ? componentNamed(*cube_, "MovePlayer") : nullptr;
    triggers_ = cube_ ? componentNamed(*cube_, "Triggers") : nullptr;
    const auto* collider = cube_ ? cube_->get<BoxCollider>() : nullptr;
    if (!controller_ || !collider) {
        // With no cube, afterFrame and contact both return early, so a scene without a player
        // leaves the previous run as it was.
        cube_ = nullptr;
        return;
    }
    const Box standing = worldBox(*cube_, *collider);
    size_ = standing.max - standing.min;
    ground_ = standing.min.y;
    slideHeight_ = slideHeight(*cube_, standing);
    leftLane_.reset();
    lastX_.reset();
    walled_.clear();
    Run run;
    run.scene = engine_.scenes().index();
    run.startFrame = engine_.time().frame();
    run.startTime = engine_.time().gameTime();
    runs_.push_back(std::move(run));
}

void BalanceWatch::contact(const Object& a, const Object& b, bool trigger) {
    if (!cube_ || runs_.empty() || (&a != cube_ && &b != cube_)) return;
    const Object& other = &a == cube_ ? b : a;
    Run& run = runs_.back();
    if (trigger && other.tag() == labels::kCoinTag) ++run.coins;
    if (trigger && other.tag() == labels::kMultiplierTag) ++run.multipliers;
    // Only the first deadly contact counts, and an enemy's trigger does not kill.
    if (!trigger && other.tag() == labels::kEnemyTag && alive()) die("obstacle", &other);
}

bool BalanceWatch::alive() const { return !runs_.empty() && !runs_.back().death; }

// Callers check alive() first, so the first cause stands. A run exists only where startRun found a
// controller, which makes reading its lane here valid.
void BalanceWatch::die(std::string cause, const Object* obstacle) {
    Run& run = runs_.back();
    const auto* lane = fieldOf<std::int32_t>(*controller_, "dx");
    const double time = engine_.time().gameTime() - run.startTime;
    run.survived = time;
    run.death = Death{engine_.time().frame(), time,
                      std::move(cause),       obstacle ? templateOf(*obstacle) : std::string(),
                      lane ? *lane : 0,       1.0 / engine_.time().unscaledDeltaSeconds()};
}

std::optional<WallFinder::Cube> BalanceWatch::measure(const Object& cube) {
    const auto* lane = fieldOf<std::int32_t>(*controller_, "dx");
    const auto* width = fieldOf<float>(*controller_, "lenCube");
    const auto* body = cube.get<RigidBody>();
    if (!lane || !width || !body || body->mass <= 0) return std::nullopt;
    // The lanes are read off the cube while it stands still in one.
    const float x = cube.position().x;
    // An unchanged x since the last measured frame means the cube is not between lanes. Lanes
    // count from -1 to 1: at x 3 in lane 1 with a width of 2, the left lane is 3 - 2 * 2 = -1. The
    // last reading is kept while the cube moves.
    if (lastX_ == x && *lane >= -1 && *lane <= 1)
        leftLane_ = x - static_cast<float>(*lane + 1) * *width;
    lastX_ = x;
    if (!leftLane_) return std::nullopt;
    // Heights count from where the cube stands, read again whenever it rests there, neither
    // sliding nor rising or falling (its centre, which a lean does not move).
    const Vec3 half = size_ * 0.5f;
    const auto* animator = cube.get<Animator>();
    const bool sliding = animator && animator->getBool(labels::kDown);
    if (!sliding && std::abs(body->velocity().y) < kAtRest) ground_ = cube.position().y - half.y;
    // The box is always the standing one on the last known ground, even in mid-jump or mid-slide.
    const Vec3 at{x, ground_ + half.y, cube.position().z};
    const float step = static_cast<float>(kFixedStep);
    // The jump speed is one physics step of force less one step of gravity: with a step of 0.02
    // and a mass of 1, 7 - 0.196 is about 6.8 units a second.
    return WallFinder::Cube{{at - half, at + half},
                            *leftLane_,
                            *leftLane_ + 2 * *width,
                            slideHeight_,
                            kJumpForce * step / body->mass - kGravity * step,
                            1.0 / engine_.time().unscaledDeltaSeconds()};
}

void BalanceWatch::findWall(const Object& cube) {
    const auto measured = measure(cube);
    if (!measured) return;
    boxes_.clear();
    std::vector<const BoxCollider*> colliders;
    engine_.scene().active(BoxCollider::classInfo()).forEach([&](const Component& c) {
        const auto& collider = static_cast<const BoxCollider&>(c);
        if (!collider.enabled || collider.isTrigger || collider.object().tag() != labels::kEnemyTag)
            return;
        const Box box = worldBox(collider.object(), collider);
        // Forward is +z. With the cube's front at 10, a box starting at 25 is kept and one at 26
        // is not; a box wholly behind the cube is dropped.
        if (box.min.z > measured->box.max.z + kHorizon || box.max.z < measured->box.min.z) return;
        // Both lists grow together, because the wall's indices are used on each of them.
        boxes_.push_back(box);
        colliders.push_back(&collider);
    });
    const auto wall = WallFinder::find(*measured, boxes_);
    if (!wall) return;
    // The same wall is found again frame after frame as the cube nears it, so it is noted only if
    // at least one of its colliders is new.
    const bool known = std::all_of(wall->obstacles.begin(), wall->obstacles.end(), [&](auto i) {
        return std::count(walled_.begin(), walled_.end(), key(colliders[i]->handle())) > 0;
    });
    if (known) return;
    Run& run = runs_.back();
    Moment moment{engine_.time().frame(),
                  engine_.time().gameTime() - run.startTime,
                  wall->frames,
                  kHorizon,
                  {}};
    for (const std::size_t i : wall->obstacles) {
        walled_.push_back(key(colliders[i]->handle()));
        moment.obstacles.push_back(templateOf(colliders[i]->object()));
        // The gap starts at the horizon, which no kept box exceeds, and shrinks to the nearest
        // obstacle; one already overlapping the cube's front makes it negative.
        moment.gap = std::min(moment.gap, boxes_[i].min.z - measured->box.max.z);
    }
    run.unfair.push_back(std::move(moment));
}

std::int64_t BalanceWatch::score() const {
    if (!counter_) return 0;
    ReportWriter writer(engine_);
    const Json value = counter_->write(writer);
    // A counter that is missing or does not write an integer scores 0.
    return value.is_number_integer() ? value.get<std::int64_t>() : 0;
}

Json BalanceWatch::runs() const {
    Json out = Json::array();
    for (const Run& run : runs_) {
        Json deaths = Json::array();
        // A run dies at most once, so this list has one entry or none. A fall has no obstacle and
        // writes null.
        if (const auto& d = run.death)
            deaths.push_back({{"frame", d->frame},
                              {"time", d->time},
                              {"cause", d->cause},
                              {"obstacle", d->obstacle.empty() ? Json() : Json(d->obstacle)},
                              {"lane", d->lane},
                              {"fps", d->fps}});
        Json unfair = Json::array();
        for (const Moment& m : run.unfair)
            unfair.push_back({{"frame", m.frame},
                              {"time", m.time},
                              {"frames", m.frames},
                              {"gap", floatJson(m.gap)},
                              {"obstacles", m.obstacles}});
        out.push_back({{"scene", run.scene},
                       {"startFrame", run.startFrame},
                       {"survived", run.survived},
                       {"score", run.score},
                       {"coins", run.coins},
                       {"multipliers", run.multipliers},
                       {"deaths", std::move(deaths)},
                       {"unfair", std::move(unfair)}});
    }
    return out;
}

}  // namespace laneshift
