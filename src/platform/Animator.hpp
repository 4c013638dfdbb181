#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Types.hpp"

namespace laneshift {

class BoxCollider;

// Absolute local values an Animator blends its object toward; a value left out is not animated.
struct AnimatorPose {
    std::optional<Vec3> position;
    std::optional<Vec3> rotation;  // Euler degrees
    std::optional<Vec3> scale;
    std::optional<Vec3> colliderSize;  // the object's BoxCollider
    std::optional<Vec3> colliderCenter;
};

template <>
struct FieldCodec<AnimatorPose> {
    static constexpr bool isReference = false;
    static void read(AnimatorPose& value, const Json& json, FieldReader& reader);
    static Json write(const AnimatorPose& value, FieldWriter& writer);
};

// Named boolean parameters, and a pose for any of them: while its parameter is true the pose
// blends in over `blendTime`, while false it blends out. Poses apply in the animation phase, on
// top of the values the scene and the behaviours set, which stay the object's base values.
class Animator final : public Component {
public:
    std::vector<std::string> parameters;
    std::map<std::string, AnimatorPose> poses;  // by the parameter that turns each on
    float blendTime = 0.1f;                     // seconds of game time, in or out
    FIELDS(Animator, parameters, poses, blendTime)
    ENGINE_COMPONENT

    // Sets a parameter; an unknown name is an engine warning.
    void setBool(std::string_view name, bool value);
    // A parameter's value; an unknown name is an engine warning and reads false.
    bool getBool(std::string_view name) const;

    // Checks the names and joins each pose to its parameter; a pose that changes the collider
    // needs a BoxCollider on the object.
    std::optional<FieldProblem> onBuilt() override;
    // The animation phase: each pose's weight moves toward its parameter, then the poses blend.
    void animate();

private:
    // A value the poses blend: the base others set, and what the animator wrote last.
    template <class T>
    struct Track {
        T base{};
        T written{};
        bool used = false;    // some pose sets it
        bool primed = false;  // base and written hold values
    };
    struct Blend {
        const AnimatorPose* pose;
        std::size_t parameter;
        Quat rotation;  // the pose's rotation, converted once
        float weight = 0;
    };

    std::optional<std::size_t> find(std::string_view name) const;
    bool advanceWeights();
    Vec3 blendVec3(Track<Vec3>& track, Vec3 current, std::optional<Vec3> AnimatorPose::*value);
    Quat blendRotation(Quat current);

    std::vector<char> values_;
    std::vector<Blend> blends_;
    BoxCollider* collider_ = nullptr;  // on the same object, so it lives as long
    Track<Vec3> position_, scale_, colliderSize_, colliderCenter_;
    Track<Quat> rotation_;
    bool wasMoving_ = false;
};

}  // namespace laneshift
