#include "app/DrawList.hpp"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Camera.hpp"
#include "platform/Material.hpp"
#include "platform/Object.hpp"
#include "platform/Scene.hpp"

namespace laneshift {

namespace {

// An outline: a band of its colour round the mesh, edged on the inside by a dark shade of it, so
// that it shows on light ground as on dark. Widths in world units out of the mesh's faces.
constexpr float kInkWidth = 0.025f;
constexpr float kOutlineWidth = 0.06f;
constexpr float kInkShade = 0.15f;

// What a material's values give each copy drawn with them.
void materialValues(const MaterialValues& v, MeshInstance& instance) {
    instance.color = v.color;
    instance.surface = {v.metallic, v.smoothness, std::clamp(v.emission, 0.0f, 1.0f),
                        v.kind == ShaderKind::Lit ? 1.0f : 0.0f};
}

// A copy of the mesh grown by `width` on every side, unlit in `color` and as self-lit as the
// mesh: one layer of its outline.
MeshInstance grownCopy(const glm::mat4& model, float width, Vec3 color, float emission) {
    glm::mat4 grown = model;
    for (int axis = 0; axis < 3; ++axis) {
        const float size = glm::length(Vec3(model[axis]));
        if (size > 0) grown[axis] *= 1.0f + 2.0f * width / size;
    }
    return {grown, glm::mat3(1), Color(color, 1), {0, 0, emission, 0}};
}

// Whether a copy's box (the unit box every primitive mesh fits, through its model matrix) has a
// part inside the view of clip matrix `clip`: it has unless it lies wholly beyond one of the six
// planes -w <= x, y, z <= w.
bool meetsView(const glm::mat4& model, const glm::mat4& clip) {
    const glm::mat4 rows = glm::transpose(clip);
    for (int axis = 0; axis < 3; ++axis)
        for (const float side : {1.0f, -1.0f}) {
            const glm::vec4 plane = rows[3] + side * rows[axis];
            const Vec3 normal(plane);
            float reach = 0;
            for (int edge = 0; edge < 3; ++edge)
                reach += 0.5f * std::abs(glm::dot(normal, Vec3(model[edge])));
            // A little slack for the rounding of the corners' own transforms.
            const float centre = glm::dot(normal, Vec3(model[3])) + plane.w;
            if (centre + reach * 1.001f + 1e-4f < 0) return false;
        }
    return true;
}

}  // namespace

void DrawList::build(const Scene& scene) {
    for (auto& instances : byMesh_) instances.clear();
    for (auto& instances : outlinesByMesh_) instances.clear();
    for (auto& instances : outlinedByMesh_) instances.clear();
    camera_ = nullptr;
    for (const Object* top = scene.root().firstChild(); top; top = top->nextSibling()) visit(*top);
    gather();
}

void DrawList::visit(const Object& object) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
        if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get())) {
            if (renderer->enabled) add(object, *renderer);
        } else if (!camera_) {
            camera_ = dynamic_cast<const Camera*>(component.get());
        }
    }
    for (const Object* child = object.firstChild(); child; child = child->nextSibling())
        visit(*child);
}

void DrawList::add(const Object& object, const MeshRenderer& renderer) {
    const glm::mat4 model = object.localToWorld();
    // No material draws with the fallback shader's defaults.
    const MaterialValues& values =
        renderer.material ? renderer.material->values() : Shaders::fallback().defaults;
    MeshInstance instance{model, glm::inverseTranspose(glm::mat3(model)), {}, {}};
    materialValues(values, instance);
    const auto mesh = static_cast<std::size_t>(renderer.mesh);
    byMesh_[mesh].push_back(instance);
    if (values.outline.a > 0) {
        const Vec3 color(values.outline);
        // The ink after the band, so that it shows over it.
        outlinesByMesh_[mesh].push_back(grownCopy(model, kOutlineWidth, color, instance.surface.z));
        outlinesByMesh_[mesh].push_back(
            grownCopy(model, kInkWidth, color * kInkShade, instance.surface.z));
        outlinedByMesh_[mesh].push_back(instance);
    }
}

void DrawList::bringOutlinesForward(Vec3 eye) {
    for (const DrawBatch& batch : outlineBatches_) {
        for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
            glm::mat4& model = instances_[i].model;
            const Vec3 centre(model[3]);
            const float distance = glm::length(centre - eye);
            const float radius =
                0.5f * glm::length(Vec3(model[0]) + Vec3(model[1]) + Vec3(model[2]));
            if (distance <= radius) continue;
            // Shrinking about the eye moves every point along its own line of sight, so the copy
            // keeps its place on the screen and comes to lie wholly in front of its mesh.
            const float share = (distance - radius) / distance;
            model = glm::translate(glm::mat4(1), eye) * glm::scale(glm::mat4(1), Vec3(share)) *
                    glm::translate(glm::mat4(1), -eye) * model;
        }
    }
}

void DrawList::sortNearFirst(Vec3 eye) {
    const auto distance = [eye](const MeshInstance& i) {
        const Vec3 d = Vec3(i.model[3]) - eye;
        return glm::dot(d, d);
    };
    for (const DrawBatch& batch : batches_) {
        const auto first = instances_.begin() + static_cast<long>(batch.first);
        std::sort(first, first + static_cast<long>(batch.count),
                  [&](const MeshInstance& a, const MeshInstance& b) {
                      return distance(a) < distance(b);
                  });
    }
}

void DrawList::keepSeen(const glm::mat4& camera, const glm::mat4& sun) {
    // The sun's copies after everything else, then the camera's in place of all.
    shadowBatches_.clear();
    for (const DrawBatch& batch : batches_) {
        const std::size_t first = instances_.size();
        for (std::size_t i = batch.first; i < batch.first + batch.count; ++i)
            if (meetsView(instances_[i].model, sun)) instances_.push_back(instances_[i]);
        if (instances_.size() > first)
            shadowBatches_.push_back({batch.mesh, first, instances_.size() - first});
    }
    std::size_t kept = 0;
    for (const DrawBatch& batch : batches_) {
        std::size_t count = 0;
        for (std::size_t i = batch.first; i < batch.first + batch.count; ++i)
            if (meetsView(instances_[i].model, camera))
                instances_[batch.first + count++] = instances_[i];
        if (count > 0) batches_[kept++] = {batch.mesh, batch.first, count};
    }
    batches_.resize(kept);
}

void DrawList::coarsenSmall(Vec3 eye, Vec3 forward, float pixelsPerUnit) {
    const auto fine = [&](const MeshInstance& copy) {
        const glm::mat4& m = copy.model;
        const float depth = glm::dot(Vec3(m[3]) - eye, forward);
        // The unit box's largest half-extent: the copy's radius at most, or its half-length.
        const float radius = 0.5f * std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])),
                                              glm::length(Vec3(m[2]))});
        return depth <= 0 || 2 * radius * pixelsPerUnit >= kCoarsePixels * depth;
    };
    split_.clear();
    for (const DrawBatch& batch : batches_) {
        if (!hasCoarseDetail(batch.mesh)) {
            split_.push_back(batch);
            continue;
        }
        // The fine ones move up in place, the coarse ones wait aside and follow them.
        aside_.clear();
        std::size_t fineCount = 0;
        for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
            if (fine(instances_[i]))
                instances_[batch.first + fineCount++] = instances_[i];
            else
                aside_.push_back(instances_[i]);
        }
        std::copy(aside_.begin(), aside_.end(),
                  instances_.begin() + static_cast<long>(batch.first + fineCount));
        if (fineCount > 0) split_.push_back({batch.mesh, batch.first, fineCount});
        if (!aside_.empty())
            split_.push_back(
                {batch.mesh, batch.first + fineCount, aside_.size(), MeshDetail::Coarse});
    }
    batches_.swap(split_);
}

void DrawList::gather() {
    instances_.clear();
    gather(byMesh_, batches_);
    gather(outlinesByMesh_, outlineBatches_);
    gather(outlinedByMesh_, outlinedBatches_);
}

void DrawList::gather(const ByMesh& byMesh, std::vector<DrawBatch>& batches) {
    batches.clear();
    for (std::size_t m = 0; m < byMesh.size(); ++m) {
        const auto& copies = byMesh[m];
        if (copies.empty()) continue;
        batches.push_back({static_cast<PrimitiveMesh>(m), instances_.size(), copies.size()});
        instances_.insert(instances_.end(), copies.begin(), copies.end());
    }
}

}  // namespace laneshift
