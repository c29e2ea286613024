#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace pl::shaders {

// Lit meshes, batched: vertices arrive in world space with their material folded in (colour,
// highlight, rim, unlit flag, emission), so one draw covers many objects. All lighting is worked
// out per vertex: hemisphere ambient (sky and ground), up to kMaxDirectional directional and
// kMaxPoint point lights (the flashes), a Blinn-Phong highlight and rim light. The shapes are
// low-poly and flat-shaded, so a facet lights up as a whole when it catches the light (how the
// gems glint), and the fragment shader only passes the colour on, which is what a software
// rasteriser can afford at phone resolutions. Large flat surfaces that a point light should
// light in the middle need inner vertices (makePlane's subdivisions).
inline constexpr int kMaxDirectional = 2;
inline constexpr int kMaxPoint = 8;

inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aMaterial;  // shininess, specular, rim, unlit
layout(location = 4) in vec3 aEmission;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSky;
uniform vec3 uGround;
uniform int uDirectionalCount;
uniform vec3 uDirectionalDir[2];    // direction the light travels
uniform vec3 uDirectionalColor[2];  // colour times intensity
uniform int uPointCount;
uniform vec4 uPointPosRange[8];     // xyz position, w range
uniform vec3 uPointColor[8];
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    if (aMaterial.w > 0.5) {
        vColor = vec4(aColor.rgb + aEmission, aColor.a);
        return;
    }
    vec3 n = normalize(aNormal);
    vec3 v = normalize(uCameraPosition - aPosition);
    // Two-sided surfaces seen from behind light their back face.
    if (dot(n, v) < 0.0) n = -n;
    vec3 light = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 spec = vec3(0.0);
    float power = exp2(2.0 + aMaterial.x * 9.0);
    for (int i = 0; i < uDirectionalCount; ++i) {
        vec3 l = -uDirectionalDir[i];
        float wrap = max((dot(n, l) + 0.25) / 1.25, 0.0);
        light += uDirectionalColor[i] * wrap;
        vec3 h = normalize(l + v);
        spec += uDirectionalColor[i] * pow(max(dot(n, h), 0.0), power) * step(0.0, dot(n, l));
    }
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPosRange[i].xyz - aPosition;
        float dist = length(d);
        float fall = clamp(1.0 - dist / max(uPointPosRange[i].w, 1e-3), 0.0, 1.0);
        fall *= fall;
        vec3 l = d / max(dist, 1e-4);
        light += uPointColor[i] * fall * max(dot(n, l), 0.0);
        vec3 h = normalize(l + v);
        spec += uPointColor[i] * fall * pow(max(dot(n, h), 0.0), power);
    }
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * aMaterial.z;
    vec3 c = aColor.rgb * light + spec * aMaterial.y + vec3(rim) + aEmission;
    // Soft shoulder instead of a hard clip so bright flashes do not band.
    c = c / (1.0 + max(c - 1.0, 0.0) * 0.5);
    vColor = vec4(c, min(aColor.a + rim, 1.0));
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Contact shadows, batched: quads on the floor whose local coordinates run -1..1 from the centre;
// a dark disc fades smoothly to the rim.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aLocal;
uniform mat4 uViewProjection;
out vec2 vLocal;
void main() {
    vLocal = aLocal;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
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

// The user interface: textured, tinted quads in screen pixels. Mode 0: a picture; 1: the font
// atlas, whose red channel is coverage (glyphs, and plain colours from its white corner).
inline constexpr const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in float vMode;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (vMode > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
    fragColor = t * vColor;
}
)";

// Pictures alone: the plainest shader a software rasteriser can run (the camera feed covers the
// whole screen every frame).
inline constexpr const char* kPictureFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace pl::shaders
