#include "app/Bot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game/Labels.hpp"
#include "platform/Animator.hpp"
#include "platform/BoxCollider.hpp"
#include "platform/Button.hpp"
#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "platform/RigidBody.hpp"
#include "platform/Time.hpp"
#include "platform/UiRect.hpp"

namespace laneshift {

namespace {

constexpr float kLookAhead = 14;      // world units ahead of the cube that the bot reads
constexpr float kRoomToMove = 4.5f;   // a lane this clear ahead can be moved into
constexpr float kLaneTravel = 2.5f;   // the track comes this close while the cube changes lane
constexpr float kEscape = 3;          // the cube needs this much to leave its lane before it hits
constexpr float kSlideAt = 4.5f;      // gap at which a slide starts
constexpr float kHighestJump = 1.3f;  // obstacle tops below this, over the cube's bottom
constexpr float kSlideClearance = 0.55f;  // obstacle bottoms above this share of the cube
constexpr float kGroundLevel = 0.3f;      // a top this close below the cube's bottom holds it
constexpr float kDropToLand = 1.0f;       // and one this far below is room to come down on
constexpr float kStillMoving = 1.5f;      // units a second up or down: the bob of a landing
constexpr float kSunk = 0.15f;    // a top this far above it still holds it: a landing sinks it in
constexpr float kEdgeTop = 0.5f;  // a ground's edge is jumped like an obstacle this high
constexpr float kObstacleStep = 0.25f;  // world units an obstacle comes a frame
constexpr float kGroundStep = 0.2f;     // and the ground (rooftops, islands)
// obstacles come this close while the cube settles in a lane, swipes and its jump takes off
constexpr float kSettle = 3 * kObstacleStep;
constexpr float kGroundMerge = 0.05f;  // pieces this close are one ground
constexpr float kFooting = 0.5f;       // of the cube's length on ground to come down on it
constexpr float kGravity = 9.81f;
constexpr auto kStep = static_cast<float>(kFixedStep);  // seconds of one physics step
constexpr float kJumpForce = 350;     // the controller's jump, for one physics step
constexpr float kDropForce = 150;     // and its push down on a down swipe
constexpr float kDropFrom = 2;        // above this height
constexpr float kDropMargin = 1.5f;   // ground a cut jump comes down on, past its near end
constexpr float kLastMoment = 0.3f;   // an edge this close is jumped whatever lies beyond
constexpr float kLeanHeld = 0.2f;     // seconds a lane change's lean is held before it blends out
constexpr int kSwipeWait = 4;         // frames after a swipe before the next
constexpr int kSlideWait = 30;        // and after a slide
constexpr Vec2 kSwipeFrom{540, 700};  // reference pixels, clear of the run's buttons
constexpr float kSwipe = 240;         // pixels: a lane change, a jump or a slide

const Component* controllerOf(const Object& cube) {
    for (const auto& component : cube.components())
        if (component->info().name == "MovePlayer") return component.get();
    return nullptr;
}

bool onAButton(Engine& engine, Vec2 point) {
    bool on = false;
    engine.scene().buttons().forEach(
        [&](const Component& c) { on = on || static_cast<const Button&>(c).accepts(point); });
    return on;
}

// The centre of the shown button that plays the run again, if there is one.
std::optional<Vec2> playAgain(Engine& engine) {
    std::optional<Vec2> found;
    engine.scene().buttons().forEach([&](const Component& c) {
        const auto& button = static_cast<const Button&>(c);
        const auto* rect = button.object().get<UiRect>();
        if (found || button.method != "restartFunction" || !rect) return;
        const Rect area = rect->rect();
        const Vec2 centre = (area.min + area.max) * 0.5f;
        if (button.accepts(centre)) found = centre;
    });
    return found;
}

// The cube's upward speed once a jump's force has acted for one physics step on top of the
// speed it has then (it bobs as it settles after a landing).
float takeOffSpeed(const RigidBody& body, float speedNow) {
    if (body.mass <= 0) return 0;
    return speedNow + (kJumpForce / body.mass - kGravity) * kStep;
}

// Seconds a jump taking off at `speed` stays in the air until the cube is back at its height:
// each step after the first takes gravity's share off before moving the cube.
float flight(float speed) { return speed > 0 ? (1 + 2 * speed / (kGravity * kStep)) * kStep : 0; }

// Seconds until the cube's bottom is `height` above where the jump took off, if it gets there.
float riseTime(float speed, float height) {
    const float left = speed * speed - 2 * kGravity * height;
    if (speed <= 0 || left < 0) return std::numeric_limits<float>::infinity();
    return kStep + (speed - std::sqrt(left)) / kGravity;
}

InputEvent pointer(std::int64_t frame, bool down, Vec2 at) {
    InputEvent event;
    event.frame = frame;
    event.action = input::Pointer{down, at};
    event.json = {{"frame", frame}, {"pointer", down ? "down" : "up"}, {"x", at.x}, {"y", at.y}};
    return event;
}

// A press and its release; the engine holds the release back to the next frame.
std::vector<InputEvent> tap(std::int64_t frame, Vec2 from, Vec2 to) {
    return {pointer(frame, true, from), pointer(frame, false, to)};
}

}  // namespace

bool Bot::Lane::clear() const { return gap > kLookAhead; }
bool Bot::Lane::jumpable() const { return top < kHighestJump && landsOnGround; }
// The higher the obstacle, the earlier the jump: the cube takes a few frames to rise.
float Bot::Lane::jumpAt() const { return 2 + 3 * top; }
bool Bot::edgeInReach(const Lane& lane, const Box& self, float x) const {
    if (lane.gap <= kLastMoment) return true;
    const float farSide = self.max.z + lane.gap + kGroundMerge;
    for (int away = nearestLane_; away <= farthestLane_; ++away)
        if (timeToLand(self, x + static_cast<float>(away) * laneWidth_, lane, farSide)) return true;
    return false;
}

bool Bot::timeToLand(const Box& self, float laneX, const Lane& edge, float from) const {
    // How much later than now a jump may go and still come down on the piece: from `first` to
    // `last`, and never after the edge.
    return std::any_of(ground_.begin(), ground_.end(), [&](const Box& box) {
        if (box.min.z < from || box.min.x >= laneX || box.max.x <= laneX) return false;
        const float first = box.min.z - jumpReach_ - self.max.z + kFooting;
        const float end = groundEnd(laneX, box.min.z, box.min.z + 2 * jumpReach_);
        const float last = std::min(edge.gap, end - jumpReach_ - self.min.z - kFooting);
        // As late as an obstacle at the edge would be jumped, but no later than half-way through
        // a short wait (a raft), so that an error either way still lands.
        return first <= 0 && last >= 0 && first + last <= 0 && last <= edge.jumpAt();
    });
}

bool Bot::Lane::slidable() const { return bottom > kSlideClearance * cubeHeight; }

std::vector<InputEvent> Bot::due(Engine& engine) {
    const std::int64_t frame = engine.time().frame();
    const Component* controller = findController(engine);
    const Object* cube = controller ? &controller->object() : nullptr;
    const auto* animator = cube ? cube->get<Animator>() : nullptr;
    const bool crashed = animator && animator->getBool(labels::kDie);
    // The end panel comes only once the run has ended, so buttons are looked for only then.
    if (!controller || crashed || engine.time().scale() != 1.0f) {
        lastCubeX_.reset();
        if (const auto centre = playAgain(engine)) return tap(frame, *centre, *centre);
        return {};
    }
    const Move move = choose(engine, *cube, *controller);
    if (move == Move::None || onAButton(engine, kSwipeFrom)) return {};
    // A slide and a drop are the same swipe down; only a slide is waited out.
    const Vec2 by = move == Move::Left    ? Vec2{-kSwipe, 0}
                    : move == Move::Right ? Vec2{kSwipe, 0}
                    : move == Move::Jump  ? Vec2{0, kSwipe}
                                          : Vec2{0, -kSwipe};
    waitFrames_ = move == Move::Slide ? kSlideWait : kSwipeWait;
    if (move == Move::Jump) {
        // Longer than any flight, in case it never falls (it lands on something higher).
        airFrames_ = static_cast<int>(jumpReach_ / kGroundStep) + 2 * kSwipeWait;
        fallen_ = false;
    }
    return tap(frame, kSwipeFrom, kSwipeFrom + by);
}

const Component* Bot::findController(Engine& engine) {
    // Kept by handle: looking the cube up by name would cost more as retired copies pile up.
    if (const Component* known = engine.component(controller_)) return known;
    const Object* cube = engine.scene().find(labels::kCubeName);
    const Component* found = cube ? controllerOf(*cube) : nullptr;
    if (found) {
        controller_ = found->handle();
        standHalf_ = {0, 0, 0};
    }
    return found;
}

// The decision and the readings it is made of are flattened: the bot runs every frame, and its
// many small steps cost more in calls than in arithmetic.
[[gnu::flatten]] Bot::Move Bot::choose(Engine& engine, const Object& cube,
                                       const Component& controller) {
    // Decide only once the cube stands in its lane, where lane positions can be read off it.
    const float x = cube.position().x;
    const bool settled = lastCubeX_ == x;
    lastCubeX_ = x;
    if (waitFrames_ > 0) --waitFrames_;
    const auto* body = cube.get<RigidBody>();
    const float upward = body ? body->velocity().y : 0;
    // After its own jump the cube is in the air until it has fallen and stopped: leaving the
    // ground it may still touch it in the next physics step, which sets `jump` for the flight.
    if (airFrames_ > 0) {
        --airFrames_;
        if (upward < -kStillMoving)
            fallen_ = true;
        else if (fallen_)
            airFrames_ = 0;
    }
    // A slide is waited out before the next move, but an edge is jumped from a slide too.
    const bool sliding = waitFrames_ > kSwipeWait;
    if (!settled || (waitFrames_ > 0 && !sliding)) return Move::None;

    if (fields_.of != controller.handle())
        fields_ = {controller.handle(), fieldOf<std::int32_t>(controller, "dx"),
                   fieldOf<float>(controller, "lenCube"), fieldOf<bool>(controller, "jump"),
                   fieldOf<bool>(controller, "iceland")};
    const auto* lane = fields_.lane;
    const auto* width = fields_.width;
    const auto* canJump = fields_.canJump;
    const auto* unbounded = fields_.unbounded;
    if (!lane || !width || !canJump || !unbounded) return Move::None;
    // Without lane bounds the lanes beside the cube are always there.
    const int here = *unbounded ? 1 : *lane + 1;
    if (here < 0 || here > 2) return Move::None;
    constexpr int kFarthest = 4;  // lanes away that the cube can still reach in the air
    nearestLane_ = *unbounded ? -kFarthest : -here;
    farthestLane_ = *unbounded ? kFarthest : 2 - here;
    laneWidth_ = *width;
    const auto* collider = cube.get<BoxCollider>();
    const Box now = collider ? worldBox(cube, *collider) : Box{cube.position(), cube.position()};
    measure(cube, now);
    // Obstacles are judged against the upright cube, also in a slide: the slide ends on time.
    Box self = upright(now);
    // Dropped off an edge without jumping, it keeps `jump` and may still jump in the air.
    const bool onGround = *canJump && airFrames_ == 0;
    if (onGround) standY_ = self.min.y;
    rising_ = onGround ? 0 : upward;
    frameTime_ = engine.time().unscaledDeltaTime();
    // Not yet down, the next jump is made from rest.
    takeOff_ = body ? takeOffSpeed(*body, onGround ? upward : 0) : 0;
    jumpReach_ = frameTime_ > 0 ? flight(takeOff_) / frameTime_ * kGroundStep : 0;
    // Nearly down, the cube reads the ground ahead as if it stood on it.
    airborne_ = !onGround && self.min.y > standY_ + kGroundLevel;
    readObstacles(engine, cube);
    if (onGround) {
        self = onFloor(self);
        standY_ = self.min.y;
    }
    if (airborne_) {
        if (const Move toLand = steerToLand(self, x, *width); toLand != Move::None) return toLand;
        const float push = body && body->mass > 0 ? kDropForce * kStep / body->mass : 0;
        if (cube.position().y > kDropFrom && dropLands(self, x, rising_ - push)) return Move::Drop;
    }
    pickObstacles(self);
    std::array<Lane, 3> lanes;
    for (int i = 0; i < 3; ++i) lanes[i] = ahead(self, x + static_cast<float>(i - here) * *width);
    if (sliding)
        return onGround && lanes[here].edge && edgeInReach(lanes[here], self, x) ? Move::Jump
                                                                                 : Move::None;
    if (const Move toPickup = toMultiplier(lanes, here, self, x); toPickup != Move::None)
        return toPickup;
    if (lanes[here].clear()) return Move::None;
    return dodgeOrPass(lanes, here, onGround, self, x);
}

bool Bot::leansClear(const Lane& lane) const {
    const float leanTravel = frameTime_ > 0 ? leanSeconds_ / frameTime_ * kObstacleStep : 0;
    return lane.overhead > leanTravel;
}

Bot::Move Bot::toMultiplier(const std::array<Lane, 3>& lanes, int here, const Box& self,
                            float x) const {
    if (airborne_ || lanes[here].gap <= kEscape || !leansClear(lanes[here])) return Move::None;
    for (const int side : {-1, 1}) {
        const int target = here + side;
        if (target < 0 || target > 2 || !leansClear(lanes[target])) continue;
        const float laneX = x + static_cast<float>(side) * laneWidth_;
        const Lane& lane = lanes[target];
        for (const Box& box : multipliers_) {
            const float gap = box.min.z - self.max.z;
            if (box.min.x < laneX && box.max.x > laneX && box.min.y < self.max.y &&
                box.max.y > self.min.y && gap > kLaneTravel && gap < kLookAhead &&
                (lane.clear() || lane.gap > gap + kRoomToMove))
                return side < 0 ? Move::Left : Move::Right;
        }
    }
    return Move::None;
}

void Bot::measure(const Object& cube, const Box& now) {
    constexpr float kUnturned = 1e-6f;
    if (std::abs(cube.rotation().w) > 1 - kUnturned)
        standHalf_ = glm::max(standHalf_, (now.max - now.min) * 0.5f);
    const auto* animator = cube.get<Animator>();
    down_ = animator && animator->getBool(labels::kDown);
    // An animator's poses are set when its scene is built: the lean changes only with the upright
    // size, the animator or its blend time.
    const Lean key{animator ? animator->handle() : Handle{}, standHalf_,
                   animator ? animator->blendTime : 0};
    if (lean_ == key) return;
    lean_ = key;
    leanHalf_ = standHalf_;
    leanSeconds_ = 0;
    for (const auto side : {labels::kLeft, labels::kRight}) {
        if (!animator) break;
        const auto pose = animator->poses.find(std::string(side));
        if (pose == animator->poses.end() || !pose->second.rotation) continue;
        const glm::mat3 turn = glm::mat3_cast(eulerDegrees(*pose->second.rotation));
        Vec3 extent{0, 0, 0};
        for (int axis = 0; axis < 3; ++axis) extent += glm::abs(turn[axis]) * standHalf_[axis];
        leanHalf_ = glm::max(leanHalf_, extent);
        leanSeconds_ = kLeanHeld + animator->blendTime;
    }
}

Box Bot::upright(const Box& now) const {
    const Vec3 centre = (now.min + now.max) * 0.5f;
    return {{centre.x - standHalf_.x, now.min.y, centre.z - standHalf_.z},
            {centre.x + standHalf_.x, now.min.y + 2 * standHalf_.y, centre.z + standHalf_.z}};
}

Box Bot::onFloor(const Box& self) const {
    float floor = -std::numeric_limits<float>::infinity();
    for (const Box& box : ground_)
        if (box.min.x < self.max.x && box.max.x > self.min.x && box.min.z < self.max.z &&
            box.max.z > self.min.z && box.max.y < self.min.y)
            floor = std::max(floor, box.max.y);
    if (!std::isfinite(floor)) return self;
    return {{self.min.x, floor, self.min.z},
            {self.max.x, floor + self.max.y - self.min.y, self.max.z}};
}

Bot::Move Bot::steerToLand(const Box& self, float x, float width) const {
    const float travel = travelUntilBelow(standY_, self, rising_) * kGroundStep / kObstacleStep;
    if (ground_.empty() || groundAt(self, x, travel)) return Move::None;
    for (int away = 1; away <= std::max(-nearestLane_, farthestLane_); ++away)
        for (const int side : {-1, 1})
            if (side * away >= nearestLane_ && side * away <= farthestLane_ &&
                groundAt(self, x + static_cast<float>(side * away) * width, travel))
                return side < 0 ? Move::Left : Move::Right;
    return Move::None;
}

bool Bot::dropLands(const Box& self, float x, float pushed) const {
    if (ground_.empty()) return false;
    const float full = travelUntilBelow(standY_, self, rising_) * kGroundStep / kObstacleStep;
    const float cut = travelUntilBelow(standY_, self, pushed) * kGroundStep / kObstacleStep;
    bool fullLands = false;
    bool cutLands = false;
    for (int away = nearestLane_; away <= farthestLane_; ++away) {
        const float laneX = x + static_cast<float>(away) * laneWidth_;
        fullLands = fullLands || groundAt(self, laneX, full);
        // Made later, the cut jump comes down farther on: it waits until it lands well onto it.
        cutLands =
            cutLands || (groundAt(self, laneX, cut) && groundAt(self, laneX, cut - kDropMargin));
    }
    return !fullLands && cutLands;
}

[[gnu::flatten]] void Bot::readObstacles(Engine& engine, const Object& cube) {
    obstacles_.clear();
    ground_.clear();
    multipliers_.clear();
    steps_.clear();
    // Walks the colliders alone: filtering every active component each frame cost more than
    // the bot's own reasoning.
    // In the air, ground a little below where it stood will do to come down on (the road beside
    // a platform's deck).
    const float lowest = airborne_ ? kDropToLand : kGroundLevel;
    engine.scene().active(BoxCollider::classInfo()).forEach([&](const Component& c) {
        const auto& collider = static_cast<const BoxCollider&>(c);
        const Object& other = collider.object();
        if (&other == &cube || !collider.enabled) return;
        // Of the triggers only multipliers: the coins' boxes are never worked out.
        if (collider.isTrigger) {
            if (other.tag() == labels::kMultiplierTag)
                multipliers_.push_back(worldBox(other, collider));
            return;
        }
        const Box box = worldBox(other, collider);
        if (other.tag() == labels::kEnemyTag)
            obstacles_.push_back(box);
        else if (box.max.y <= standY_ + kSunk && box.max.y > standY_ - lowest)
            ground_.push_back(box);
        else if (box.max.y <= standY_ && box.max.y > standY_ - kDropToLand)
            steps_.push_back(box);
    });
}

float Bot::groundAhead(const Box& self, float laneX) const {
    return groundEnd(laneX, self.min.z, self.max.z + kLookAhead) - self.max.z;
}

float Bot::groundEnd(float laneX, float from, float until) const {
    // Follows the ground from piece to piece while one reaches on from where the last ends;
    // ground a step lower goes on too (the road at a platform's end).
    float edge = from;
    for (bool reached = true; reached && edge < until;) {
        reached = false;
        for (const auto* pieces : {&ground_, &steps_})
            for (const Box& box : *pieces)
                if (box.min.x < laneX && box.max.x > laneX && box.min.z <= edge + kGroundMerge &&
                    box.max.z > edge) {
                    edge = box.max.z;
                    reached = true;
                }
    }
    return edge;
}

bool Bot::landsClear(const Box& self, float laneX, float travel) const {
    // The obstacles come faster than the ground; what the cube would come down on while low,
    // or so close ahead that it could not leave the lane once down.
    constexpr float kMargin = 0.5f;
    const float halfWidth = (self.max.x - self.min.x) * 0.5f;
    const float come = travel * kObstacleStep / kGroundStep;
    return std::none_of(obstacles_.begin(), obstacles_.end(), [&](const Box& box) {
        return box.max.x > laneX - halfWidth && box.min.x < laneX + halfWidth &&
               box.max.y > standY_ + kGroundLevel &&
               box.min.y < standY_ + (self.max.y - self.min.y) &&
               box.min.z - come < self.max.z + kEscape && box.max.z - come > self.min.z - kMargin;
    });
}

bool Bot::groundAt(const Box& self, float laneX, float travel, float from) const {
    return std::any_of(ground_.begin(), ground_.end(), [&](const Box& box) {
        return box.min.z >= from && box.min.x < laneX && box.max.x > laneX &&
               box.min.z - travel < self.max.z - kFooting &&
               box.max.z - travel > self.min.z + kFooting;
    });
}

float Bot::travelUntilBelow(float top, const Box& self, float speed) const {
    const float drop = self.min.y - top;
    if (drop <= 0 || frameTime_ <= 0) return 0;
    const float seconds = (speed + std::sqrt(speed * speed + 2 * kGravity * drop)) / kGravity;
    return seconds / frameTime_ * kObstacleStep;
}

[[gnu::flatten]] void Bot::pickObstacles(const Box& self) {
    inReach_.clear();
    overheads_.clear();
    const float standTop = standY_ + (self.max.y - self.min.y);
    // The lean's lowest corner stays on the ground, so its top rises by all the box grows.
    const float leanTop = self.min.y + 2 * leanHalf_.y;
    for (const Box& box : obstacles_) {
        // In the air, what will be under the cube when it comes down counts too.
        const bool inReach = (box.max.y > self.min.y && box.min.y < self.max.y) ||
                             (box.max.y > standY_ && box.min.y < standTop &&
                              box.max.z - travelUntilBelow(box.max.y, self, rising_) > self.min.z);
        if (inReach && !(box.max.z < self.min.z)) inReach_.push_back(box);
        if (box.min.y >= self.max.y && box.min.y < leanTop && box.max.z >= self.min.z)
            overheads_.push_back(box);
    }
}

[[gnu::flatten]] Bot::Lane Bot::ahead(const Box& self, float laneX) const {
    const float halfWidth = (self.max.x - self.min.x) * 0.5f;
    Lane nearest{kLookAhead + 1};
    nearest.cubeHeight = self.max.y - self.min.y;
    for (const Box& box : inReach_) {
        const bool inLane = box.max.x > laneX - halfWidth && box.min.x < laneX + halfWidth;
        const float gap = box.min.z - self.max.z;
        if (!inLane || gap >= nearest.gap) continue;
        nearest.gap = gap;
        nearest.top = box.max.y - self.min.y;
        nearest.bottom = box.min.y - self.min.y;
    }
    nearest.overhead = overhead(self, laneX);
    // Where the ground ends the lane ends too, unless the cube jumps the gap.
    const float ground = groundAhead(self, laneX);
    if (!airborne_ && !ground_.empty() && ground < nearest.gap)
        nearest = {ground, kEdgeTop, 0, nearest.cubeHeight, nearest.overhead, true};
    // The jump waits until the obstacle is at jumpAt; an obstacle comes faster than the ground.
    const float wait = std::max(0.0f, nearest.gap - nearest.jumpAt()) *
                       (nearest.edge ? 1 : kGroundStep / kObstacleStep);
    const float down = airborne_
                           ? travelUntilBelow(standY_, self, rising_) * kGroundStep / kObstacleStep
                           : wait + jumpReach_;
    nearest.landsOnGround = (ground_.empty() || groundAt(self, laneX, down)) &&
                            (airborne_ || nearest.edge || landsClear(self, laneX, down));
    // Else a jump made early, once the obstacle passes under it in its first half, may land
    // short of the gap.
    const float passesUnder = jumpReach_ * kObstacleStep / kGroundStep * 0.5f;
    nearest.jumpNow = !nearest.landsOnGround && !nearest.edge && nearest.gap < passesUnder &&
                      groundAt(self, laneX, jumpReach_);
    nearest.rise = frameTime_ > 0 ? riseTime(takeOff_, nearest.top) / frameTime_ * kObstacleStep
                                  : std::numeric_limits<float>::infinity();
    return nearest;
}

float Bot::overhead(const Box& self, float laneX) const {
    float nearest = std::numeric_limits<float>::infinity();
    for (const Box& box : overheads_)
        if (box.max.x > laneX - leanHalf_.x && box.min.x < laneX + leanHalf_.x)
            nearest = std::min(nearest, box.min.z - self.max.z);
    return nearest;
}

Bot::Move Bot::dodgeOrPass(const std::array<Lane, 3>& lanes, int here, bool canJump,
                           const Box& self, float x) const {
    // A lane is worth what lies ahead in it, more when its obstacle can be jumped or slid. A
    // next lane whose obstacle can be jumped or slid is room enough: that comes once there.
    auto worth = [&](const Lane& lane) {
        if (lane.clear()) return 2 * kLookAhead;
        const bool passable = lane.slidable() || (canJump && lane.jumpable());
        return lane.gap + (passable ? kLookAhead / 2 : 0);
    };
    int best = here;
    for (int target = 0; target < 3; ++target) {
        // Every lane on the way must leave room to pass through it.
        // In the air only a lane with ground to come down on will do.
        bool room = lanes[here].gap > kEscape && (!airborne_ || lanes[target].landsOnGround);
        // And the leaning cube must meet nothing overhead in them while the lean lasts.
        for (int i = std::min(target, here); i <= std::max(target, here); ++i)
            room = room && (airborne_ || leansClear(lanes[i])) &&
                   (i == here || lanes[i].gap > kRoomToMove + kLaneTravel * std::abs(i - here) ||
                    (i == target && std::abs(i - here) == 1 &&
                     ((canJump && lanes[i].jumpable() &&
                       lanes[i].gap > kLaneTravel + kSettle + lanes[i].rise) ||
                      (lanes[i].slidable() && lanes[i].gap > kLaneTravel + 1))));
        if (room && worth(lanes[target]) > worth(lanes[best]) + 1) best = target;
    }
    if (best != here) return best < here ? Move::Left : Move::Right;
    const Lane& lane = lanes[here];
    if (lane.edge) return canJump && edgeInReach(lane, self, x) ? Move::Jump : Move::None;
    if (canJump && lane.jumpable()) return lane.gap <= lane.jumpAt() ? Move::Jump : Move::None;
    // A slide swiped in a slide does nothing; once it ends the cube slides again at once.
    if (lane.slidable()) return lane.gap <= kSlideAt && !down_ ? Move::Slide : Move::None;
    // With no better way, a jump made early may land short of the gap; else one made in time
    // lands where it lands.
    if (canJump && lane.top < kHighestJump)
        return lane.jumpNow || lane.gap <= lane.jumpAt() ? Move::Jump : Move::None;
    return Move::None;
}

}  // namespace laneshift
