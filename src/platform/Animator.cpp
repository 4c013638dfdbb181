/*
 * Blends an object's local transform and box collider toward named poses. onBuilt turns the pose
 * names into parameter indices, setBool only flips a flag, and animate then moves the weights and
 * writes the blended values. Each track remembers the base and its own last write, which is how it
 * tells a value set by others from its own output. The codec at the top reads and writes poses as
 * JSON.
 */
#include "platform/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/BoxCollider.hpp"
#include "platform/Engine.hpp"

namespace laneshift {

namespace {

// A weight this close to its end is at its end: float steps of dt / blendTime miss it by
// rounding.
constexpr float kWeightSnap = 1e-5f;

// A rotation read back from the physics body comes back a few float steps off what was written:
// that is the same rotation, not a new base someone else set (else a lean never blends out).
constexpr float kSameRotation = 1e-6f;

// The absolute value is needed because q and -q are the same rotation. The dot product is the
// cosine of half the angle between them, so turns under about 0.16 degrees count as equal.
bool sameRotation(Quat a, Quat b) { return std::abs(glm::dot(a, b)) >= 1.0f - kSameRotation; }

using PoseValue = std::optional<Vec3> AnimatorPose::*;
// Both read and write go through this table: a pose field without an entry here is rejected as an
// unknown key and is missing from written output.
const std::pair<const char*, PoseValue> kPoseKeys[] = {
    {"position", &AnimatorPose::position},
    {"rotation", &AnimatorPose::rotation},
    {"scale", &AnimatorPose::scale},
    {"colliderSize", &AnimatorPose::colliderSize},
    {"colliderCenter", &AnimatorPose::colliderCenter},
};

// Whether some pose sets `value`, so that its track takes part.
bool anyPoseSets(const std::map<std::string, AnimatorPose>& poses, PoseValue value) {
    return std::any_of(poses.begin(), poses.end(),
                       [&](const auto& entry) { return (entry.second.*value).has_value(); });
}

}  // namespace

void FieldCodec<AnimatorPose>::read(AnimatorPose& value, const Json& json, FieldReader& reader) {
    if (!json.is_object()) reader.fail("a pose {\"position\": [x, y, z], ...}");
    for (const auto& entry : json.items()) {
        // A plain reference, not a structured binding: clang 14 cannot capture those.
        const std::string& key = entry.key();
        const Json& item = entry.value();
        // Entered before the lookup, so that an unknown key is reported at its own path.
        reader.enterKey(key);
        auto known = std::find_if(std::begin(kPoseKeys), std::end(kPoseKeys),
                                  [&](const auto& pose) { return key == pose.first; });
        if (known == std::end(kPoseKeys))
            reader.fail(
                "a pose value (position, rotation, scale, colliderSize, colliderCenter), not \"" +
                key + "\"");
        // emplace gives the optional a value first; a key that is absent leaves its optional
        // empty, which means not animated.
        FieldCodec<Vec3>::read((value.*known->second).emplace(), item, reader);
        reader.leave();
    }
}

Json FieldCodec<AnimatorPose>::write(const AnimatorPose& value, FieldWriter& writer) {
    Json out = Json::object();
    for (const auto& [key, member] : kPoseKeys)
        if (value.*member) out[key] = FieldCodec<Vec3>::write(*(value.*member), writer);
    return out;
}

std::optional<std::size_t> Animator::find(std::string_view name) const {
    auto it = std::find(parameters.begin(), parameters.end(), name);
    if (it == parameters.end()) return std::nullopt;
    return static_cast<std::size_t>(it - parameters.begin());
}

void Animator::setBool(std::string_view name, bool value) {
    if (auto index = find(name)) return void(values_[*index] = value);
    engine().log().warn("animator",
                        object().path() + ": no parameter \"" + std::string(name) + "\" to set");
}

bool Animator::getBool(std::string_view name) const {
    if (auto index = find(name)) return values_[*index] != 0;
    engine().log().warn("animator",
                        object().path() + ": no parameter \"" + std::string(name) + "\" to read");
    return false;
}

std::optional<FieldProblem> Animator::onBuilt() {
    // values_ runs parallel to parameters and starts all false. setBool and getBool index it by a
    // name's position, so parameters must not grow without another onBuilt.
    values_.assign(parameters.size(), 0);
    // find returns the first match, so a repeat shows as a smaller index: in "run", "jump", "run"
    // the last gives 0 instead of 2 and is reported as parameters/2.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (find(parameters[i]) != i)
            return FieldProblem{"parameters/" + std::to_string(i), "a name not listed before"};
    blends_.clear();
    for (const auto& [name, pose] : poses) {
        auto parameter = find(name);
        if (!parameter) return FieldProblem{"poses/" + name, "a pose named after a parameter"};
        if ((pose.colliderSize || pose.colliderCenter) && !object().get<BoxCollider>())
            return FieldProblem{"poses/" + name, "a BoxCollider on the object for the collider"};
        // Keeps a pointer into the poses map, so a pose must not be erased while its blend exists.
        // Blends follow the map's name order, which decides which pose is mixed on top.
        blends_.push_back({&pose, *parameter, eulerDegrees(pose.rotation.value_or(Vec3{0})), 0});
    }
    collider_ = object().get<BoxCollider>();
    position_.used = anyPoseSets(poses, &AnimatorPose::position);
    rotation_.used = anyPoseSets(poses, &AnimatorPose::rotation);
    scale_.used = anyPoseSets(poses, &AnimatorPose::scale);
    colliderSize_.used = anyPoseSets(poses, &AnimatorPose::colliderSize);
    colliderCenter_.used = anyPoseSets(poses, &AnimatorPose::colliderCenter);
    return std::nullopt;
}

bool Animator::advanceWeights() {
    // With a delta of 0.02 and a blendTime of 0.1 the step is 0.2, so a full blend takes five
    // frames; a blendTime of 0 or less completes it in one.
    const float step = blendTime > 0 ? time().deltaTime() / blendTime : 1.0f;
    bool moving = false;
    for (Blend& blend : blends_) {
        const float target = values_[blend.parameter] ? 1.0f : 0.0f;
        blend.weight += std::clamp(target - blend.weight, -step, step);
        if (std::abs(target - blend.weight) <= kWeightSnap) blend.weight = target;
        // A pose held fully in also counts as moving, so it is applied again each frame over
        // whatever others set.
        moving |= blend.weight > 0;
    }
    return moving;
}

// The base is tracked per coordinate: if the last write was (0, 1, 0) and a behaviour then sets x
// to 3, only the base's x changes, and y keeps its old base rather than taking the blended 1.
Vec3 Animator::blendVec3(Track<Vec3>& track, Vec3 current, PoseValue value) {
    // A coordinate that differs from what was written last was set by someone else: the new base.
    for (int i = 0; i < 3; ++i)
        if (!track.primed || current[i] != track.written[i]) track.base[i] = current[i];
    track.primed = true;
    Vec3 out = track.base;
    // Poses are mixed one after another, not averaged: from base 0, a pose of 10 at weight 0.5
    // gives 5, then a pose of 20 at 0.5 gives 12.5.
    for (const Blend& blend : blends_)
        if (blend.weight > 0 && blend.pose->*value)
            out = glm::mix(out, *(blend.pose->*value), blend.weight);
    return track.written = out;
}

// Unlike the vectors, a rotation is compared and replaced as a whole, since quaternion components
// mean nothing separately.
Quat Animator::blendRotation(Quat current) {
    if (!rotation_.primed || !sameRotation(current, rotation_.written)) rotation_.base = current;
    rotation_.primed = true;
    Quat out = rotation_.base;
    for (const Blend& blend : blends_)
        if (blend.weight > 0 && blend.pose->rotation)
            out = blend.weight >= 1 ? blend.rotation
                                    : slerpRotation(out, blend.rotation, blend.weight);
    return rotation_.written = out;
}

void Animator::animate() {
    const bool moving = advanceWeights();
    // Once every pose is out, the last write put the base values back: nothing to do.
    if (!moving && !wasMoving_) return;
    // In the frame where the last weight reaches 0, moving is false but wasMoving_ is still true,
    // so one more pass runs and writes the bare base. Values set during idle frames become the new
    // base when blending resumes, as they differ from the last write.
    wasMoving_ = moving;
    Object& o = object();
    if (position_.used)
        o.setLocalPosition(blendVec3(position_, o.localPosition(), &AnimatorPose::position));
    if (rotation_.used) o.setLocalRotation(blendRotation(o.localRotation()));
    if (scale_.used) o.setLocalScale(blendVec3(scale_, o.localScale(), &AnimatorPose::scale));
    // collider_ is not null here: onBuilt refuses a collider pose on an object without a
    // BoxCollider.
    if (colliderSize_.used)
        collider_->size = blendVec3(colliderSize_, collider_->size, &AnimatorPose::colliderSize);
    if (colliderCenter_.used)
        collider_->center =
            blendVec3(colliderCenter_, collider_->center, &AnimatorPose::colliderCenter);
}

}  // namespace laneshift
