#pragma once

namespace laneshift::glsl {

// Shader bodies within GLSL ES 3.00; GlProgram puts the version line in front of them, so one
// source serves OpenGL 3.3 core, OpenGL ES 3 and WebGL2.

// Standard and unlit surfaces: instanced, sun-lit with a shadow map, exponential fog.
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
// The sun's depth pass into the shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// The procedural sky behind everything, from its material's properties.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Camera-facing particle quads.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// UI rectangles and text from one atlas, on the 1080 x 1920 reference frame.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace laneshift::glsl
