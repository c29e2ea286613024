#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace pl::shaders {

// Lit meshes: vertex colours times the material colour, hemisphere ambient, up to
// kMaxDirectional directional and kMaxPoint point lights (Blinn-Phong highlight), rim light,
// emission, and a little distance haze so far things sit back.
inline constexpr int kMaxDirectional = 2;
inline constexpr int kMaxPoint = 8;

inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uShininess;
uniform float uSpecular;
uniform float uRim;
uniform int uUnlit;
uniform vec3 uCameraPosition;
uniform vec3 uSky;
uniform vec3 uGround;
uniform int uDirectionalCount;
uniform vec3 uDirectionalDir[2];    // direction the light travels
uniform vec3 uDirectionalColor[2];  // colour times intensity
uniform int uPointCount;
uniform vec4 uPointPosRange[8];     // xyz position, w range
uniform vec3 uPointColor[8];
void main() {
    vec4 base = vColor * uColor;
    if (uUnlit != 0) {
        fragColor = vec4(base.rgb + uEmission, base.a);
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPosition - vWorld);
    float hemi = n.y * 0.5 + 0.5;
    vec3 light = mix(uGround, uSky, hemi);
    vec3 spec = vec3(0.0);
    float power = exp2(2.0 + uShininess * 9.0);
    for (int i = 0; i < uDirectionalCount; ++i) {
        vec3 l = -uDirectionalDir[i];
        float wrap = max((dot(n, l) + 0.25) / 1.25, 0.0);
        light += uDirectionalColor[i] * wrap;
        vec3 h = normalize(l + v);
        spec += uDirectionalColor[i] * pow(max(dot(n, h), 0.0), power) * step(0.0, dot(n, l));
    }
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPosRange[i].xyz - vWorld;
        float dist = length(d);
        float range = max(uPointPosRange[i].w, 1e-3);
        float fall = clamp(1.0 - dist / range, 0.0, 1.0);
        fall *= fall;
        vec3 l = d / max(dist, 1e-4);
        light += uPointColor[i] * fall * max(dot(n, l), 0.0);
        vec3 h = normalize(l + v);
        spec += uPointColor[i] * fall * pow(max(dot(n, h), 0.0), power);
    }
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * uRim;
    vec3 c = base.rgb * light + spec * uSpecular + vec3(rim) + uEmission;
    // Soft shoulder instead of a hard clip so bright flashes do not band.
    c = c / (1.0 + max(c - 1.0, 0.0) * 0.5);
    fragColor = vec4(c, min(base.a + rim, 1.0));
}
)";

// Contact shadows: a quad on the floor with a dark disc that fades smoothly to its rim.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform mat4 uViewProjection;
uniform vec4 uCentreRadius;  // xyz centre on the floor, w radius
out vec2 vLocal;
void main() {
    vLocal = aCorner;
    vec3 p = uCentreRadius.xyz + vec3(aCorner.x, 0.0, aCorner.y) * uCentreRadius.w;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
in vec2 vLocal;
out vec4 fragColor;
uniform float uStrength;
void main() {
    float r = length(vLocal);
    float a = uStrength * (1.0 - smoothstep(0.2, 1.0, r));
    fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// The user interface: textured, tinted quads in screen pixels. uMode 0: a picture (or plain
// colour with the white texture); 1: text, the atlas's red channel is glyph coverage.
inline constexpr const char* kOverlayVertex = R"(#version 330 core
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

inline constexpr const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform int uMode;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uMode == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    fragColor = t * vColor;
}
)";

}  // namespace pl::shaders
