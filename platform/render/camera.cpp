/*
 * Converts between a camera's pixel space, view space and world space, and picks the scene's main
 * camera. The pixel size comes from the off-screen target when there is one, else from the screen;
 * it feeds the aspect ratio, which shapes the projection and both point conversions. Those two
 * conversions use the same half-angle tangent, so they must change together.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/render_target.h"

namespace pl {

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width() : engine().screen().width;
}

int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height() : engine().screen().height;
}

float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    return Mat4::view(gameObject().position(), gameObject().rotation());
}

Mat4 Camera::projectionMatrix() const {
    return Mat4::perspective(fieldOfView, aspect(), nearClip, farClip);
}

Ray Camera::screenPointToRay(Vec2 p) const {
    const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    // Maps pixels to -1..1 across the view: x = 600 of 800 gives 0.5, and a view without size
    // gives 0.
    const float nx = w > 0 ? p.x / w * 2 - 1 : 0;
    const float ny = h > 0 ? p.y / h * 2 - 1 : 0;
    const float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    const Vec3 local{nx * t * aspect(), ny * t, 1.0f};
    const Quat rot = gameObject().rotation();
    const Vec3 dir = (rot * local).normalized();
    return {gameObject().position() + dir * nearClip, dir};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Vec3 v = viewMatrix().transformPoint(world);
    const float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    // A point level with the camera would divide by zero. Negative z passes through, so callers
    // test z for points behind.
    if (v.z == 0) return {0, 0, 0};
    const float nx = v.x / (v.z * t * aspect());
    const float ny = v.y / (v.z * t);
    return {(nx + 1) * 0.5f * static_cast<float>(pixelWidth()),
            (ny + 1) * 0.5f * static_cast<float>(pixelHeight()), v.z};
}

Camera* Camera::main(const Engine& engine) {
    Camera* found = nullptr;
    engine.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy() || o.tag() != "MainCamera") return true;
        if (auto* c = o.getComponent<Camera>(); c && c->enabled()) found = c;
        return found == nullptr;
    });
    return found;
}

}  // namespace pl
