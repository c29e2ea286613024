#pragma once
// A camera on a scene object: looks along the object's forward axis. Screen points are in pixels
// with the origin at the bottom left. The camera tagged "MainCamera" (the first shown one) is the
// scene's main camera; cameras draw in order of `depth`, lowest first.

#include <memory>

#include "platform/core/component.h"
#include "platform/math/mat4.h"
#include "platform/math/ray.h"

namespace pl {

class Engine;
class RenderTarget;

class Camera : public ComponentOf<Camera> {
    PL_COMPONENT("Camera");

  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;   // scene units
    float farClip = 1000;    // scene units
    float depth = 0;         // draw order among cameras
    Color background{0, 0, 0, 1};
    bool clearColor = true;  // false: draw over what the earlier cameras drew
    // Draw into this off-screen target instead of the screen (owned by the renderer).
    std::shared_ptr<RenderTarget> targetTexture;

    // The pixel size this camera draws at: the target's, else the screen's.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    // The ray from the camera through screen point `p` (pixels, origin bottom left).
    Ray screenPointToRay(Vec2 p) const;
    // World point to screen pixels; z is the distance in front of the camera.
    Vec3 worldToScreenPoint(Vec3 world) const;

    // The scene's main camera: the first shown, enabled camera tagged "MainCamera", or null.
    static Camera* main(const Engine& engine);
};

}  // namespace pl
