#pragma once
// Draws the 3D scene for one camera into the bound framebuffer: opaque meshes, contact shadows,
// then translucent meshes from far to near.

#include <vector>

#include "platform/math/mat4.h"
#include "platform/render/gl/gl_functions.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/light.h"

namespace pl {

class Camera;
class Engine;
class GlResources;
class Log;
class MeshRenderer;

class GlScenePass {
  public:
    GlScenePass(const GlFunctions& gl, GlResources& resources) : gl_(gl), resources_(resources) {}
    ~GlScenePass();
    bool build(Log& log);

    // Gathers this frame's renderers and lights (once per frame, before draw()).
    void collect(Engine& engine);
    // Draws everything collected as `camera` sees it, at `width` x `height` pixels.
    void draw(const Camera& camera, int width, int height);

    int drawCalls() const { return drawCalls_; }

  private:
    struct Item {
        MeshRenderer* renderer;
        Mat4 model;
        float depth;  // view-space distance, for sorting translucent items
    };
    struct MeshUniforms {
        GLint model, normalMatrix, viewProjection, color, emission, shininess, specular, rim, unlit,
            cameraPosition, sky, ground, dirCount, dirDir, dirColor, pointCount, pointPosRange,
            pointColor;
    };
    void setFrameUniforms(const Camera& camera, const Mat4& viewProjection);
    void drawItem(const Item& item);
    void drawShadows(const Mat4& viewProjection);

    const GlFunctions& gl_;
    GlResources& resources_;
    GlProgram meshProgram_, shadowProgram_;
    MeshUniforms u_{};
    GLint shadowViewProjection_ = -1, shadowCentre_ = -1, shadowStrength_ = -1;
    GLuint quadVao_ = 0, quadVbo_ = 0;
    RenderSettings settings_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<float> dirDir_, dirColor_, pointPosRange_, pointColor_;
    int dirCount_ = 0, pointCount_ = 0;
    std::vector<Item> opaque_, translucent_;
    int drawCalls_ = 0;
};

}  // namespace pl
