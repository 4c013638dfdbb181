/*
 * Holds the shader bodies as vertex and fragment pairs, whose `out` and `in` variables must agree
 * in name and type. The attribute locations are fixed in the text, so the code that fills the
 * buffers has to use the same numbers. The depth pass draws the scene from the sun; the surface
 * pair then projects each corner with the same light matrix and compares its depth with that map.
 * The surface vertex shader splits the light into a part shadows leave alone and a part they
 * scale, so the fragment shader only has to combine them.
 */
#include "app/GlslSources.hpp"

namespace laneshift::glsl {

// The sun's and the sky's light are worked out per corner: on the flat faces that make most of a
// map they are exact, and on round ones they look the same. What the sun lights is then only
// scaled by the shadow per pixel, and the fog, whose distance a large face does not interpolate,
// is per pixel too.
const char* const kSurfaceVertex = R"(precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec4 aSurface;  // metallic, smoothness, self-lit share, 1 when lit
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
out vec3 vUnshadowed;  // what no shadow darkens
out vec3 vSunlit;      // what the sun adds where it is not shadowed
out vec3 vLight;       // in the shadow map: texture coordinates and depth
out vec3 vToEye;
out float vSelfLit;    // the share of the colour that lights itself
vec3 shadowCoordinates(vec4 world, float facing) {
    // The sun's view is orthographic, so these interpolate exactly.
    vec3 p = (uLightViewProjection * world).xyz * 0.5 + 0.5;
    // Faces the sun grazes need more slack against their own depth.
    float f = max(facing, 1e-4);
    p.z -= clamp(0.0004 * sqrt(max(1.0 - f * f, 0.0)) / f, 0.0001, 0.003);
    return p;
}
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 n = normalize(aNormalMatrix * aNormal);
    vec3 toSun = -uSunDirection;
    float facing = dot(n, toSun);
    float diffuse = max(facing, 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vToEye = uCameraPosition - world.xyz;
    vec3 halfway = normalize(toSun + normalize(vToEye));
    float shininess = exp2(10.0 * aSurface.y + 1.0);
    float specular =
        diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), shininess) * aSurface.y : 0.0;
    vec3 albedo = aColor.rgb;
    float metallic = aSurface.x;
    vec3 specularColor = mix(vec3(0.04), albedo, metallic);
    float lit = aSurface.w * (1.0 - aSurface.z);
    vSelfLit = aSurface.z;
    vUnshadowed = mix(albedo, (albedo * (1.0 - metallic) + specularColor * metallic) * ambient, lit);
    vSunlit = lit * uSunColor * (albedo * (1.0 - metallic) * diffuse + specularColor * specular);
    vLight = shadowCoordinates(world, facing);
    gl_Position = uViewProjection * world;
}
)";

// The two samples lie on opposite sides of the point, and the pixel's parity picks the diagonal:
// at pixel (3, 4) the sum 7 is odd, so `other` is 1 and both offsets share a sign; at (4, 4) it is
// -1 and the vertical offset flips. Both `step` products and the depth test bring the strength to
// 0 outside the map. Fog keeps exp(-density * distance) of the colour: density 0.01 at distance
// 100 keeps about 0.37, while a self-lit share of 1 keeps it all.
const char* const kSurfaceFragment = R"(precision highp float;
in vec3 vUnshadowed;
in vec3 vSunlit;
in vec3 vLight;
in vec3 vToEye;
in float vSelfLit;
uniform float uShadowStrength;
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;  // half a texel of the shadow map
uniform float uFogDensity;
uniform vec3 uFogColor;
layout(location = 0) out vec4 outColor;

// Without branches: a software rasteriser pays for every path of a divergent one anyway.
float sunVisibility() {
    vec3 p = vLight;
    // Outside the map nothing is shadowed.
    vec2 inside = step(vec2(0.0), p.xy) * step(p.xy, vec2(1.0));
    float strength = uShadowStrength * inside.x * inside.y * step(p.z, 1.0);
    // The tent three texels wide of four linear-filtered comparisons half a texel apart, shared
    // out between neighbouring pixels: two on one diagonal here, two on the other one beside and
    // below. A checkerboard of halves a pixel wide looks like the whole tent, at half the cost.
    float other = mod(floor(gl_FragCoord.x) + floor(gl_FragCoord.y), 2.0) * 2.0 - 1.0;
    vec2 h = vec2(uShadowTexel.x, uShadowTexel.y * other);
    float lit = (textureLod(uShadowMap, vec3(p.xy - h, p.z), 0.0) +
                 textureLod(uShadowMap, vec3(p.xy + h, p.z), 0.0)) * 0.5;
    return mix(1.0, lit, strength);
}

void main() {
    vec3 color = vUnshadowed + vSunlit * sunVisibility();
    // What lights itself shows through the fog as through the dark.
    float clear = mix(exp(-uFogDensity * length(vToEye)), 1.0, vSelfLit);
    outColor = vec4(mix(uFogColor, color, clear), 1.0);
}
)";

// Position and model matrix sit at the same locations as in the surface shader, so one mesh
// binding serves both passes. The light matrix must also be the same in both, or surfaces would be
// compared with depths from another view.
const char* const kDepthVertex = R"(precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0); }
)";

// Empty because only depth is wanted, and that is written without the shader's help. OpenGL ES
// still needs a fragment shader to link the program.
const char* const kDepthFragment = R"(precision highp float;
void main() {}
)";

// Reads no attributes: vertices 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), a
// triangle that reaches past the screen on two sides. Its depth comes out as exactly 1, so a depth
// test against a buffer cleared to 1 has to let equal values pass.
const char* const kSkyVertex = R"(precision highp float;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vRay;
void main() {
    // One triangle covering the screen on the far plane; the ray to a corner interpolates
    // linearly, so the pixels need no matrix.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w - uCameraPosition;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The square root makes the haze thin out quickly above the horizon: at a height of 0.25 the sky
// tint already has half the share. Below it the ground colour takes over fully once the ray's y
// reaches -1/6. The two values of `uSunDisc` are compared with the cosine of the angle to the sun,
// so the first, the outer edge, must be the smaller. The disc is cut off just under the horizon,
// at y = -0.02.
const char* const kSkyFragment = R"(precision highp float;
in vec3 vRay;
uniform vec4 uSkyTint;
uniform vec4 uGroundColor;
uniform vec3 uHaze;
uniform vec2 uSunDisc;
uniform float uExposure;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
layout(location = 0) out vec4 outColor;
void main() {
    vec3 ray = normalize(vRay);
    float up = clamp(ray.y, 0.0, 1.0);
    vec3 sky = mix(uHaze, uSkyTint.rgb, sqrt(up));
    vec3 color = ray.y >= 0.0 ? sky : mix(uHaze, uGroundColor.rgb, clamp(-ray.y * 6.0, 0.0, 1.0));
    float disc = smoothstep(uSunDisc.x, uSunDisc.y, dot(ray, -uSunDirection));
    color += uSunColor * disc * step(0.0, ray.y + 0.02);
    outColor = vec4(color * uExposure, 1.0);
}
)";

// The quad is spread along the camera's right and up vectors, which turns it to face the view.
// With corners at plus and minus 0.5 and vectors of unit length, the fourth component of
// `aCentreSize` is the side of the square in world units.
const char* const kParticleVertex = R"(precision highp float;
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 world = aCentreSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCentreSize.w;
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Makes a soft disc of the square: full up to 0.3 from the centre, half at 0.4 and gone from 0.5,
// so the quad's corners stay clear. The colour is not multiplied by its alpha, so the blend has to
// do that, unlike for the UI.
const char* const kParticleFragment = R"(precision highp float;
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() {
    float disc = 1.0 - smoothstep(0.3, 0.5, length(vCorner));
    outColor = vec4(vColor.rgb, vColor.a * disc);
}
)";

// Maps the window, not the reference frame, to the full clip range. In a square window 1920 wide
// with its left edge at -420, x = 540 gives (540 + 420) / 1920 * 2 - 1 = 0, the middle, and x = 0
// gives -0.5625. The outline has no alpha of its own; its share comes from the atlas's green
// channel.
const char* const kUiVertex = R"(precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aOutline;
// The window's bottom-left corner and size in reference pixels: the reference frame is its 9:16
// area.
uniform vec2 uWindowMin;
uniform vec2 uWindowSize;
out vec2 vUv;
out vec4 vColor;
out vec3 vOutline;
void main() {
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    gl_Position = vec4((aPosition - uWindowMin) / uWindowSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Premultiplied: the text over its outline in one blend, what blending the outline and then the
// text would leave.
const char* const kUiFragment = R"(precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec3 vOutline;
uniform highp sampler2D uAtlas;
layout(location = 0) out vec4 outColor;
void main() {
    vec2 coverage = texture(uAtlas, vUv).rg;
    float text = vColor.a * coverage.r;
    float under = (1.0 - text) * coverage.g;
    outColor = vec4(vColor.rgb * text + vOutline * under, text + under);
}
)";

}  // namespace laneshift::glsl
