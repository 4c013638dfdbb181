/*
 * Draws one frame of a scene with OpenGL into the framebuffer the caller has bound. `draw` builds
 * the draw list, works out the camera's and the sun's views, uploads the instances once and runs
 * the passes in a fixed order: shadow map, background and meshes, procedural sky, outlines,
 * particles, UI. The passes share GL state as well as members: `background` sets the ambient
 * colours that `surfaces` reads, and `outlines` reuses the uniforms `surfaces` set, so they cannot
 * be reordered freely. Constructor, `draw` and destructor need a current GL context.
 */
#include "app/Renderer.hpp"

#include <chrono>
#include <glm/gtc/matrix_transform.hpp>

#include "app/AdView.hpp"
#include "app/GlslSources.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Light.hpp"
#include "platform/Material.hpp"

namespace laneshift {

namespace {

constexpr int kShadowSize = 512;
// The square is 40 units wide on 512 texels, about 0.08 units each, so a longer reach makes
// shadows coarser unless the map grows with it.
constexpr float kShadowReach = 20.0f;  // half the side of the shadowed square, world units
constexpr float kShadowDepth = 120.0f;

// With a buffer bound, GL takes an attribute's pointer argument as a byte offset into that buffer.
const void* offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

bool isProceduralSky(const Material* material) {
    return material && material->values().kind == ShaderKind::ProceduralSky;
}

GLuint makeShadowMap() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup through a shadow sampler now returns a comparison instead of a depth: 1 where the
    // reference depth is at most the stored one, so nothing nearer the sun covers the point.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    return texture;
}

}  // namespace

Renderer::Renderer(std::string fontPath, Log& log)
    : surface_("surface", glsl::kSurfaceVertex, glsl::kSurfaceFragment),
      depth_("depth", glsl::kDepthVertex, glsl::kDepthFragment),
      sky_("sky", glsl::kSkyVertex, glsl::kSkyFragment),
      particle_("particle", glsl::kParticleVertex, glsl::kParticleFragment),
      uiProgram_("ui", glsl::kUiVertex, glsl::kUiFragment),
      atlas_(std::move(fontPath), log) {
    // Each pair of detail and kind gets a mesh, even where both details are alike, so `drawBatch`
    // can index without a check. The casts need both enums to count up from 0 without gaps.
    for (std::size_t d = 0; d < kMeshDetails; ++d)
        for (std::size_t m = 0; m < kMeshKinds; ++m)
            meshes_[d][m] = std::make_unique<GpuMesh>(
                primitiveMesh(static_cast<PrimitiveMesh>(m), static_cast<MeshDetail>(d)));
    shadowMap_ = makeShadowMap();
    glGenFramebuffers(1, &shadowTarget_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowTarget_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    // The target has depth alone, so it is told to draw to and read from no colour buffer. Both
    // settings belong to the bound framebuffer and must come before it is unbound.
    glDrawBuffers(0, nullptr);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The sky triangle reads no attributes, but a core profile context still needs a vertex array
    // bound to draw.
    glGenVertexArrays(1, &emptyVao_);

    // In triangle strip order: the first three corners make one triangle, the last three the
    // other. A side of 1 lets a particle's size scale it directly.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleCorners_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // glVertexAttribPointer records the buffer bound at the time of the call, so the switch has to
    // come before the per-quad attributes, and later uploads must keep this buffer's id.
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_.id());
    for (GLuint a = 1; a <= 2; ++a) {
        glEnableVertexAttribArray(a);
        // Advances once per instance, so the four corners of a quad share one centre, size and
        // colour.
        glVertexAttribDivisor(a, 1);
        glVertexAttribPointer(
            a, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleQuad),
            offset(a == 1 ? offsetof(ParticleQuad, centreSize) : offsetof(ParticleQuad, color)));
    }

    // The component counts and offsets below mirror UiVertex; a change to one of its members needs
    // the same change here.
    glGenVertexArrays(1, &uiVao_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_.id());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          offset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          offset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          offset(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          offset(offsetof(UiVertex, outline)));
    glBindVertexArray(0);
}

// Deletes the handles held as plain numbers; the meshes go with their unique_ptrs.
Renderer::~Renderer() {
    glDeleteTextures(1, &shadowMap_);
    glDeleteFramebuffers(1, &shadowTarget_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleCorners_);
    glDeleteVertexArrays(1, &uiVao_);
}

// GL runs commands later than they are issued, so the first glFinish keeps earlier work out of the
// measurement and the second waits for the pass's own. Times are added up because the meshes and
// the outlines both count as `surfaces`. The waiting slows the frame, hence the plain path when
// not timing.
template <class Pass>
void Renderer::timed(double PassTimes::*into, Pass&& pass) {
    if (!timing_) {
        pass();
        return;
    }
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    pass();
    glFinish();
    passTimes_.*into +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Renderer::draw(Engine& engine, glm::ivec2 pixels, const FrameExtras& extras) {
    stats_ = {};
    passTimes_ = {};
    // Running totals, from which the end of the frame takes its own share.
    const int allocationsBefore =
        instances_.allocations() + particleBuffer_.allocations() + uiBuffer_.allocations();
    // `shadowPass` binds a framebuffer of its own, so the caller's is noted here and bound again
    // before the visible passes.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    Scene& scene = engine.scene();
    list_.build(scene);
    // Taken straight after `build`, before the steps below work on the list.
    stats_.objects = static_cast<int>(list_.instances().size());
    if (const Camera* camera = list_.camera()) {
        const View view = viewOf(*camera, pixels);
        const Sun sun = sunOf(scene.render(), view);
        list_.sortNearFirst(view.position);
        // Needs the sun's view as well as the camera's, since a mesh outside the picture can still
        // cast a shadow into it.
        list_.keepSeen(view.viewProjection, sun.viewProjection);
        list_.coarsenSmall(view.position, view.forward, view.pixelsPerUnit);
        list_.bringOutlinesForward(view.position);
        // Batches find their instances by position in this buffer, so the list must be settled
        // before the upload.
        uploadInstances();
        // When the pass is skipped the map keeps its old contents, and `surfaces` passes the
        // shader a strength of 0.
        if (sun.shadowStrength > 0) timed(&PassTimes::shadow, [&] { shadowPass(sun); });
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(0, 0, pixels.x, pixels.y);
        timed(&PassTimes::surfaces, [&] {
            background(scene.render(), *camera);
            surfaces(scene.render(), view, sun);
        });
        if (isProceduralSky(scene.render().sky))
            timed(&PassTimes::sky, [&] { sky(*scene.render().sky, view, sun); });
        if (!list_.outlineBatches().empty()) timed(&PassTimes::surfaces, [&] { outlines(); });
        timed(&PassTimes::particles, [&] { particles(view, engine.time().gameTime()); });
    } else {
        glViewport(0, 0, pixels.x, pixels.y);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    timed(&PassTimes::ui, [&] {
        glViewport(0, 0, pixels.x, pixels.y);
        atlas_.startFrame();
        painter_.begin(pixels);
        // The UI is drawn without a depth test, so later vertices cover earlier ones: ads go over
        // the scene's UI, and the overlay over both.
        painter_.addScene(scene, extras.pointer);
        if (extras.ads) addAds(painter_, *extras.ads);
        if (!extras.overlay.empty()) painter_.addOverlay(extras.overlay);
        ui(painter_.vertices());
    });
    stats_.bufferAllocations = instances_.allocations() + particleBuffer_.allocations() +
                               uiBuffer_.allocations() - allocationsBefore;
}

Renderer::View Renderer::viewOf(const Camera& camera, glm::ivec2 pixels) {
    const Object& object = camera.object();
    const Quat rotation = object.rotation();
    const Vec3 position = object.position();
    const Vec3 forward = rotation * Vec3(0, 0, 1);
    const Vec3 up = rotation * Vec3(0, 1, 0);
    // Left-handed, x to the right and z into the screen, as the scene files place things.
    const glm::mat4 view = glm::lookAtLH(position, position + forward, up);
    // A height of 0 counts as 1 here, which avoids a division by zero.
    const float aspect = static_cast<float>(pixels.x) / static_cast<float>(std::max(pixels.y, 1));
    const glm::mat4 projection =
        glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.near, camera.far);
    // The pixels one world unit covers at distance 1. For 1080 pixels and a 60 degree field of
    // view that is 540 / 0.577, about 935; at distance 10 the unit covers about 94.
    const float pixelsPerUnit =
        0.5f * static_cast<float>(pixels.y) / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    return {projection * view, position, forward, rotation * Vec3(1, 0, 0), up, pixelsPerUnit};
}

Renderer::Sun Renderer::sunOf(const RenderSettings& render, const View& view) {
    Sun sun;
    const Light* light = render.sun();
    if (!light || !light->object().activeInHierarchy()) return sun;
    const Quat rotation = light->object().rotation();
    sun.direction = glm::normalize(rotation * Vec3(0, 0, 1));
    sun.color = Vec3(light->color) * light->intensity;
    sun.shadowStrength = glm::clamp(light->shadowStrength, 0.0f, 1.0f);
    // A square of the world around what the camera looks at, seen from the sun.
    const Vec3 centre = view.position + view.forward * (kShadowReach * 0.75f);
    // lookAt needs an up vector that is not parallel to the view. Within about 8 degrees of
    // vertical the sun's direction comes too close to the y axis, so z takes over.
    const Vec3 up = std::abs(sun.direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // The centre lies 15 units ahead of the camera and the eye 60 units from it toward the sun.
    // With depths from 0 to 120, casters up to 60 units before or behind the centre fit in.
    const glm::mat4 lightView =
        glm::lookAtLH(centre - sun.direction * (kShadowDepth * 0.5f), centre, up);
    sun.viewProjection = glm::orthoLH_NO(-kShadowReach, kShadowReach, -kShadowReach, kShadowReach,
                                         0.0f, kShadowDepth) *
                         lightView;
    return sun;
}

void Renderer::uploadInstances() {
    const auto& instances = list_.instances();
    instances_.upload(instances.data(), instances.size() * sizeof(MeshInstance));
}

void Renderer::shadowPass(const Sun& sun) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowTarget_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glEnable(GL_DEPTH_TEST);
    // glClear obeys the depth mask, so depth writes must be on before it.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Back faces only: half the triangles, and a flat piece lit from above casts nothing.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);
    // A slope-scaled offset keeps lit faces from shadowing themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    depth_.use();
    depth_.set("uLightViewProjection", sun.viewProjection);
    for (const DrawBatch& batch : list_.shadowBatches()) drawBatch(batch);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
}

void Renderer::background(const RenderSettings& render, const Camera& camera) {
    const Material* sky = render.sky;
    // A flat sky material gives its colour, and otherwise the camera's background is used. Under a
    // procedural sky that clear is painted over wherever no mesh stands.
    const Color plain = sky && !isProceduralSky(sky) ? sky->values().color : camera.background;
    glClearColor(plain.r, plain.g, plain.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A flat background lights from above and below with the same colour. The constants added
    // below keep a floor: a black sky still gives 0.08 and a white one 0.68.
    const Color tint = isProceduralSky(sky) ? sky->values().skyTint : plain;
    const Color ground = isProceduralSky(sky) ? sky->values().groundColor : plain;
    // The surroundings light what the sun does not.
    ambientSky_ = Vec3(tint) * 0.6f + Vec3(0.08f);
    ambientGround_ = Vec3(ground) * 0.4f + Vec3(0.04f);
}

// After the meshes, on the far plane: only the pixels nothing covers run the sky's shader.
void Renderer::sky(const Material& material, const View& view, const Sun& sun) {
    const MaterialValues& values = material.values();
    const Color tint = values.skyTint;
    // A thickness of 1 mixes in 30 percent of the pale colour; from about 3.3 up the clamp leaves
    // only that colour.
    const float thickness = values.atmosphereThickness;
    const float sunSize = values.sunSize;
    // A thicker atmosphere scatters more light into a paler, warmer horizon.
    const Vec3 haze =
        glm::mix(Vec3(tint), Vec3(1.0f, 0.92f, 0.82f), glm::clamp(0.3f * thickness, 0.0f, 1.0f));
    glEnable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared depth of the far plane, which GL_LESS would reject
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    sky_.use();
    sky_.set("uInverseViewProjection", glm::inverse(view.viewProjection));
    sky_.set("uCameraPosition", view.position);
    sky_.set("uSkyTint", tint);
    sky_.set("uGroundColor", values.groundColor);
    sky_.set("uHaze", haze);
    // Cosines of two angles in radians, the wider first: a size of 0.04 gives about 0.9968 and
    // 0.9992, so the smaller cosine belongs to the outer edge.
    sky_.set("uSunDisc", Vec2(std::cos(sunSize * 2.0f), std::cos(sunSize)));
    sky_.set("uExposure", values.exposure);
    sky_.set("uSunDirection", sun.direction);
    sky_.set("uSunColor", sun.color);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    // Depth writes must be back on for later passes and the next clear, and `outlines` expects
    // GL_LESS when it starts.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Sets all the depth, blend and cull state it needs, because the previous frame's UI pass leaves
// the depth test off and particles may leave blending on.
void Renderer::surfaces(const RenderSettings& render, const View& view, const Sun& sun) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Seen through a left-handed view, outward faces wind clockwise.
    glFrontFace(GL_CW);
    surface_.use();
    surface_.set("uViewProjection", view.viewProjection);
    surface_.set("uLightViewProjection", sun.viewProjection);
    surface_.set("uSunDirection", sun.direction);
    surface_.set("uSunColor", sun.color);
    surface_.set("uShadowStrength", sun.shadowStrength);
    surface_.set("uAmbientSky", ambientSky_);
    surface_.set("uAmbientGround", ambientGround_);
    surface_.set("uCameraPosition", view.position);
    // Fog switched off and a negative density both become 0, so the shader needs no separate
    // switch.
    surface_.set("uFogDensity", render.fog ? std::max(render.fogDensity, 0.0f) : 0.0f);
    surface_.set("uFogColor", Vec3(render.fogColor));
    surface_.set("uShadowMap", 1);
    // Half a texel in texture coordinates: 0.5 / 512, about 0.001.
    surface_.set("uShadowTexel", Vec2(0.5f / kShadowSize));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    // Back to unit 0, so that later texture binds do not replace the shadow map on unit 1.
    glActiveTexture(GL_TEXTURE0);
    for (const DrawBatch& batch : list_.batches()) drawBatch(batch);
    // Particle quads and UI triangles then show whichever way they wind.
    glDisable(GL_CULL_FACE);
}

// After the sky, since they write no depth: the outlines over whatever lies around their meshes,
// then the meshes again over their outlines, where they passed the depth test before.
void Renderer::outlines() {
    // The uniforms and the shadow map on unit 1 are still those `surfaces` set this frame, so this
    // pass must follow it.
    surface_.use();
    glEnable(GL_CULL_FACE);
    // Draws only the far sides of the outline batches, so their near sides do not cover the mesh.
    glCullFace(GL_FRONT);
    glDepthMask(GL_FALSE);
    for (const DrawBatch& batch : list_.outlineBatches()) drawBatch(batch);
    glDepthMask(GL_TRUE);
    glCullFace(GL_BACK);
    // The redrawn meshes have the very depth they stored in `surfaces`; GL_LESS would reject each
    // of those pixels.
    glDepthFunc(GL_LEQUAL);
    for (const DrawBatch& batch : list_.outlinedBatches()) drawBatch(batch);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
}

// Shared by the shadow, surface and outline passes; the caller sets the program and the state
// beforehand. The index type must match the 16-bit indices of MeshData.
void Renderer::drawBatch(const DrawBatch& batch) {
    const GpuMesh& mesh =
        *meshes_[static_cast<std::size_t>(batch.detail)][static_cast<std::size_t>(batch.mesh)];
    // Binding with `first` points the instance attributes at this batch's part of the shared
    // buffer, so the draw itself can count from 0.
    mesh.bind(instances_.id(), batch.first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount(), GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(batch.count));
    ++stats_.drawCalls;
}

void Renderer::particles(const View& view, double now) {
    // This call also drops the bursts that are over, so it comes before the early return.
    const auto& quads = particles_.quads(now);
    if (quads.empty()) return;
    particleBuffer_.upload(quads.data(), quads.size() * sizeof(ParticleQuad));
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that an opaque target stays opaque: a source alpha of 0.5
    // over 1 gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Particles are still tested against the meshes, but as they write no depth, one does not cut
    // a hole in another behind it.
    glDepthMask(GL_FALSE);
    particle_.use();
    particle_.set("uViewProjection", view.viewProjection);
    particle_.set("uCameraRight", view.right);
    particle_.set("uCameraUp", view.up);
    glBindVertexArray(particleVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(quads.size()));
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

void Renderer::ui(const std::vector<UiVertex>& vertices) {
    if (vertices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Premultiplied, so a read-back target ends opaque where the UI is.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // `uiVao_` recorded this buffer's id in the constructor, so new data is picked up without
    // setting the attributes again.
    uiBuffer_.upload(vertices.data(), vertices.size() * sizeof(UiVertex));
    uiProgram_.use();
    // Vertices are in the painter's coordinates; the shader needs its window to map them to the
    // target.
    uiProgram_.set("uWindowMin", painter_.window().min);
    uiProgram_.set("uWindowSize", painter_.window().size());
    uiProgram_.set("uAtlas", 0);
    glActiveTexture(GL_TEXTURE0);
    atlas_.bind();
    glBindVertexArray(uiVao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++stats_.drawCalls;
    stats_.uiTriangles = static_cast<int>(vertices.size() / 3);
    // The depth test stays off until `shadowPass` or `surfaces` turns it on in the next frame.
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace laneshift
