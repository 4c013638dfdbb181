#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/DrawList.hpp"
#include "app/GlProgram.hpp"
#include "app/GpuMesh.hpp"
#include "app/ParticleBursts.hpp"
#include "app/StreamBuffer.hpp"
#include "app/TextAtlas.hpp"
#include "app/UiPainter.hpp"

namespace laneshift {

class DemoAds;
class Engine;
class Log;
class Material;
class RenderSettings;

// What the front end adds to a frame over the scene.
struct FrameExtras {
    UiPointer pointer;             // for the buttons' tint
    std::string overlay;           // the debug overlay's lines; none when empty
    const DemoAds* ads = nullptr;  // the advertising to draw over everything, if any
};

// What the last frame took: draw calls, the scene's mesh copies (seen or not) and the UI triangles
// drawn, and how many times a per-frame buffer had to grow.
struct RenderStats {
    int drawCalls = 0;
    int objects = 0;
    int uiTriangles = 0;
    int bufferAllocations = 0;
};

// Milliseconds each pass of the last frame took, when the renderer was asked to time them.
struct PassTimes {
    double shadow = 0;
    double surfaces = 0;  // with the background's clear and the outlines
    double sky = 0;
    double particles = 0;
    double ui = 0;  // laying out the UI and drawing it
};

// Draws a scene: the sun's shadow map, the sky or the camera's background, the meshes (one
// instanced call per mesh, whatever the materials, and a second of a coarser mesh for round copies
// a few pixels across; each pass only the copies in its view) lit by the sun with exponential fog,
// the outlines of meshes whose material has one (two calls per outlined mesh), the particles, then
// the UI and the debug overlay in one call. It reads the scene and never changes it. Needs a
// current OpenGL 3.3 core (or ES 3) context for its whole life.
class Renderer {
public:
    // `fontPath`: the font of every text; a missing one is an engine warning on `log`.
    Renderer(std::string fontPath, Log& log);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Takes up what the engine's last frame played; call after every frame, drawn or not.
    void afterFrame(Engine& engine) { particles_.update(engine); }
    // Draws the engine's scene into the bound framebuffer of `pixels`, then the extras.
    void draw(Engine& engine, glm::ivec2 pixels, const FrameExtras& extras = {});
    const RenderStats& stats() const { return stats_; }
    // Each pass then waits for the rasteriser before and after it, so the figures add up to the
    // frame: for benchmarks, never in play.
    void timePasses(bool on) { timing_ = on; }
    const PassTimes& passTimes() const { return passTimes_; }
    const TextAtlas& atlas() const { return atlas_; }

private:
    struct View {
        glm::mat4 viewProjection;
        Vec3 position;
        Vec3 forward;
        Vec3 right;
        Vec3 up;
        float pixelsPerUnit;  // that one unit across spans at a depth of one
    };
    struct Sun {
        Vec3 direction{0, -1, 0};
        Vec3 color{0, 0, 0};
        float shadowStrength = 0;
        glm::mat4 viewProjection{1};
    };

    static View viewOf(const Camera& camera, glm::ivec2 pixels);
    static Sun sunOf(const RenderSettings& render, const View& view);
    void uploadInstances();
    void shadowPass(const Sun& sun);
    void background(const RenderSettings& render, const Camera& camera);
    void sky(const Material& material, const View& view, const Sun& sun);
    void surfaces(const RenderSettings& render, const View& view, const Sun& sun);
    void outlines();
    void particles(const View& view, double now);
    void ui(const std::vector<UiVertex>& vertices);
    template <class Pass>
    void timed(double PassTimes::*into, Pass&& pass);
    void drawBatch(const DrawBatch& batch);

    GlProgram surface_;
    GlProgram depth_;
    GlProgram sky_;
    GlProgram particle_;
    GlProgram uiProgram_;
    std::array<std::array<std::unique_ptr<GpuMesh>, kMeshKinds>, kMeshDetails> meshes_;
    StreamBuffer instances_;
    GLuint shadowMap_ = 0;
    GLuint shadowTarget_ = 0;
    GLuint emptyVao_ = 0;
    GLuint particleVao_ = 0;
    GLuint particleCorners_ = 0;
    StreamBuffer particleBuffer_;
    GLuint uiVao_ = 0;
    StreamBuffer uiBuffer_;
    DrawList list_;
    ParticleBursts particles_;
    TextAtlas atlas_;
    UiPainter painter_{atlas_};
    RenderStats stats_;
    bool timing_ = false;
    PassTimes passTimes_;
    Vec3 ambientSky_{0, 0, 0};
    Vec3 ambientGround_{0, 0, 0};
};

}  // namespace laneshift
