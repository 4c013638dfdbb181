#include "app/GlslSources.hpp"

namespace laneshift::glsl {

const char* const kSurfaceVertex = R"(precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec4 aSurface;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLight;
flat out vec4 vColor;
flat out vec4 vSurface;
void main() {
    vColor = aColor;
    vSurface = aSurface;
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vLight = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

const char* const kSurfaceFragment = R"(precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLight;
flat in vec4 vColor;
flat in vec4 vSurface;  // metallic, smoothness, shininess, lit
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uShadowStrength;
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;  // half a texel of the shadow map
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform float uFogDensity;
uniform vec3 uFogColor;
layout(location = 0) out vec4 outColor;

// For a face the sun lights (`facing` above 0).
float sunVisibility(float facing) {
    // The sun's view is orthographic: w is 1.
    vec3 p = vLight.xyz * 0.5 + 0.5;
    // Outside the map nothing is shadowed.
    vec2 inside = step(vec2(0.0), p.xy) * step(p.xy, vec2(1.0));
    float strength = uShadowStrength * inside.x * inside.y * step(p.z, 1.0);
    // Faces the sun grazes need more slack against their own depth.
    float f = max(facing, 1e-4);
    p.z -= clamp(0.0004 * sqrt(max(1.0 - f * f, 0.0)) / f, 0.0001, 0.003);
    // Four linear-filtered comparisons half a texel apart: a tent three texels wide, which
    // smooths the steps the map's texels leave along an edge.
    vec2 h = uShadowTexel;
    float lit = (textureLod(uShadowMap, vec3(p.xy - h, p.z), 0.0) +
                 textureLod(uShadowMap, vec3(p.x + h.x, p.y - h.y, p.z), 0.0) +
                 textureLod(uShadowMap, vec3(p.x - h.x, p.y + h.y, p.z), 0.0) +
                 textureLod(uShadowMap, vec3(p.xy + h, p.z), 0.0)) * 0.25;
    return mix(1.0, lit, strength);
}

vec3 shade(vec3 albedo) {
    vec3 n = normalize(vNormal);
    vec3 toSun = -uSunDirection;
    float diffuse = max(dot(n, toSun), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float specular = 0.0;
    float visible = 1.0;
    // Faces away from the sun take nothing from it: blocks of such pixels skip the highlight
    // and the shadow lookup.
    if (diffuse > 0.0) {
        vec3 toEye = normalize(uCameraPosition - vWorld);
        vec3 halfway = normalize(toSun + toEye);
        specular = pow(max(dot(n, halfway), 0.0), vSurface.z) * vSurface.y;
        visible = sunVisibility(diffuse);
    }
    float metallic = vSurface.x;
    vec3 specularColor = mix(vec3(0.04), albedo, metallic);
    vec3 direct = uSunColor * visible;
    return albedo * (1.0 - metallic) * (ambient + direct * diffuse) +
           specularColor * (direct * specular + ambient * metallic);
}

void main() {
    vec3 color = vSurface.w > 0.5 ? shade(vColor.rgb) : vColor.rgb;
    if (uFogDensity > 0.0) {
        float clear = exp(-uFogDensity * distance(uCameraPosition, vWorld));
        color = mix(uFogColor, color, clear);
    }
    outColor = vec4(color, 1.0);
}
)";

const char* const kDepthVertex = R"(precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0); }
)";

const char* const kDepthFragment = R"(precision highp float;
void main() {}
)";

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

const char* const kParticleFragment = R"(precision highp float;
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() {
    float disc = 1.0 - smoothstep(0.3, 0.5, length(vCorner));
    outColor = vec4(vColor.rgb, vColor.a * disc);
}
)";

const char* const kUiVertex = R"(precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform highp sampler2D uAtlas;
layout(location = 0) out vec4 outColor;
void main() { outColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r); }
)";

}  // namespace laneshift::glsl
