#pragma once

#include <memory>

#include "platform/SceneDesc.hpp"
#include "platform/Types.hpp"

namespace laneshift {

class Engine;
class Object;
class Scene;

// Builds scenes and copies from checked descriptions: objects, components, field values, and
// references resolved once every object exists. Runs no hooks: the scene's creation steps are
// the caller's (Scene::awaken, Scene::create).
class SceneBuilder {
public:
    // A whole scene; throws SceneError for a value of the wrong type or a dangling reference.
    static std::unique_ptr<Scene> build(Engine& engine, std::shared_ptr<const SceneDesc> desc);
    // A copy of `original` from its blueprint at a world pose, at the scene root. References
    // into the blueprint's own subtree point at the copy's objects. Bad data met here (an object
    // renamed away since the load) is an engine warning and leaves the reference empty.
    static Object& buildCopy(Scene& scene, const Object& original, Vec3 position, Quat rotation);
};

}  // namespace laneshift
