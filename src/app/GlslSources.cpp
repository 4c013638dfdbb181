#include "app/GlslSources.hpp"

namespace laneshift::glsl {

const char* const kSurfaceVertex = R"(precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLight;
void main() {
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
uniform vec4 uColor;
uniform float uMetallic;
uniform float uSmoothness;
uniform int uLit;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uShadowStrength;
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform float uFogDensity;
uniform vec3 uFogColor;
layout(location = 0) out vec4 outColor;

float sunVisibility(float facing) {
    if (uShadowStrength <= 0.0 || facing <= 0.0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    // Faces the sun grazes need more slack against their own depth.
    p.z -= clamp(0.0004 * sqrt(1.0 - facing * facing) / facing, 0.0001, 0.003);
    float lit = 0.0;
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z));
    return mix(1.0, lit * 0.25, uShadowStrength);
}

vec3 shade(vec3 albedo) {
    vec3 n = normalize(vNormal);
    vec3 toSun = -uSunDirection;
    float diffuse = max(dot(n, toSun), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    vec3 halfway = normalize(toSun + toEye);
    float shininess = exp2(10.0 * uSmoothness + 1.0);
    float specular = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), shininess) * uSmoothness : 0.0;
    vec3 specularColor = mix(vec3(0.04), albedo, uMetallic);
    float visible = sunVisibility(diffuse);
    vec3 direct = uSunColor * visible;
    return albedo * (1.0 - uMetallic) * (ambient + direct * diffuse) +
           specularColor * (direct * specular + ambient * uMetallic);
}

void main() {
    vec3 color = uLit == 1 ? shade(uColor.rgb) : uColor.rgb;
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
out vec2 vNdc;
void main() {
    // One triangle covering the screen, on the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec4 uSkyTint;
uniform vec4 uGroundColor;
uniform float uSunSize;
uniform float uAtmosphereThickness;
uniform float uExposure;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
layout(location = 0) out vec4 outColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 ray = normalize(far.xyz / far.w - uCameraPosition);
    // A thicker atmosphere scatters more light into a paler, warmer horizon.
    vec3 haze = mix(uSkyTint.rgb, vec3(1.0, 0.92, 0.82), clamp(0.3 * uAtmosphereThickness, 0.0, 1.0));
    float up = clamp(ray.y, 0.0, 1.0);
    vec3 sky = mix(haze, uSkyTint.rgb, sqrt(up));
    vec3 color = ray.y >= 0.0 ? sky : mix(haze, uGroundColor.rgb, clamp(-ray.y * 6.0, 0.0, 1.0));
    float toSun = dot(ray, -uSunDirection);
    float disc = smoothstep(cos(uSunSize * 2.0), cos(uSunSize), toSun);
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
