#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/GpuMesh.hpp"
#include "platform/MeshRenderer.hpp"

namespace laneshift {

class Camera;
class Material;
class Object;
class Scene;

// Objects sharing a mesh and a material: one instanced draw.
struct DrawBatch {
    PrimitiveMesh mesh;
    const Material* material;  // null: the renderer's default material
    std::size_t first;         // into DrawList::instances()
    std::size_t count;
};

// What the 3D passes draw this frame: the enabled mesh renderers of active objects, grouped by
// mesh, then material, each mesh's groups lying together so that a mesh is one instanced call in
// each pass whatever its materials (the instances carry their material's values). Built afresh
// every frame from the scene, reusing its storage.
class DrawList {
public:
    void build(const Scene& scene);

    const std::vector<MeshInstance>& instances() const { return instances_; }
    // Non-empty batches, sorted by mesh.
    const std::vector<DrawBatch>& batches() const { return batches_; }
    // The first active camera in scene order, or nullptr.
    const Camera* camera() const { return camera_; }

private:
    struct Key {
        PrimitiveMesh mesh;
        const Material* material;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Group {
        Key key;
        std::vector<MeshInstance> instances;
    };

    void visit(const Object& object);
    void add(const Object& object, const MeshRenderer& renderer);
    void gather();

    std::unordered_map<Key, std::size_t, KeyHash> groupOf_;
    std::vector<Group> groups_;
    std::vector<std::size_t> order_;
    std::vector<MeshInstance> instances_;
    std::vector<DrawBatch> batches_;
    const Camera* camera_ = nullptr;
};

}  // namespace laneshift
