#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/GpuMesh.hpp"
#include "platform/MeshRenderer.hpp"

namespace laneshift {

class Camera;
class Object;
class Scene;

// How many primitive meshes there are.
inline constexpr std::size_t kMeshKinds = EnumNames<PrimitiveMesh>::names.size();

// The copies of one mesh drawn this frame: one instanced call in each pass.
struct DrawBatch {
    PrimitiveMesh mesh;
    std::size_t first;  // into DrawList::instances()
    std::size_t count;
    MeshDetail detail = MeshDetail::Fine;
};

// What the 3D passes draw this frame: the enabled mesh renderers of active objects, one batch per
// mesh whatever the materials (each instance carries its material's values), and apart from them
// the outlines of those whose material has one. Built afresh every frame from the scene, reusing
// its storage.
class DrawList {
public:
    // Below this many pixels across, a sphere's or capsule's fine triangles are smaller than a
    // pixel, and its coarse mesh looks the same.
    static constexpr float kCoarsePixels = 8.0f;

    void build(const Scene& scene);
    // Orders each mesh's copies nearest to `eye` first, so that a software rasteriser's depth
    // test spares the shading of what lies behind.
    void sortNearFirst(Vec3 eye);

    const std::vector<MeshInstance>& instances() const { return instances_; }
    // Keeps in each pass the copies that can show there, those whose box meets the view of
    // `camera` for the surfaces and of `sun` for the shadow map (both view-projection matrices
    // into OpenGL's clip space); call after sortNearFirst, whose order it keeps.
    void keepSeen(const glm::mat4& camera, const glm::mat4& sun);

    // Draws coarse the round copies the camera sees under kCoarsePixels across, from `eye`
    // looking along `forward` where one unit at a depth of one spans `pixelsPerUnit`: each round
    // batch splits in two, the fine copies then the coarse, in their order. Call after keepSeen.
    void coarsenSmall(Vec3 eye, Vec3 forward, float pixelsPerUnit);

    // Non-empty batches, in mesh order: every copy, or after keepSeen those the camera sees.
    const std::vector<DrawBatch>& batches() const { return batches_; }
    // After keepSeen, the copies the sun's view holds, which cast the shadows.
    const std::vector<DrawBatch>& shadowBatches() const { return shadowBatches_; }
    // Moves every outline copy toward `eye`, in front of its mesh, where it covers what lies around
    // the mesh up to the mesh's nearest point; call after build.
    void bringOutlinesForward(Vec3 eye);
    // The outlines' grown copies, casting no shadow, drawn over what is around them; and the
    // meshes they outline, drawn again over them.
    const std::vector<DrawBatch>& outlineBatches() const { return outlineBatches_; }
    const std::vector<DrawBatch>& outlinedBatches() const { return outlinedBatches_; }
    // The first active camera in scene order, or nullptr.
    const Camera* camera() const { return camera_; }

private:
    void visit(const Object& object);
    void add(const Object& object, const MeshRenderer& renderer);
    using ByMesh = std::array<std::vector<MeshInstance>, kMeshKinds>;
    void gather();
    void gather(const ByMesh& byMesh, std::vector<DrawBatch>& batches);

    ByMesh byMesh_;
    ByMesh outlinesByMesh_;
    ByMesh outlinedByMesh_;
    std::vector<MeshInstance> instances_;
    std::vector<DrawBatch> batches_;
    std::vector<DrawBatch> shadowBatches_;
    std::vector<DrawBatch> outlineBatches_;
    std::vector<DrawBatch> outlinedBatches_;
    std::vector<DrawBatch> split_;     // coarsenSmall's, kept for its storage
    std::vector<MeshInstance> aside_;  // the same
    const Camera* camera_ = nullptr;
};

}  // namespace laneshift
