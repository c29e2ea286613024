#pragma once
// Draws the 3D scene for one camera into the bound framebuffer: opaque meshes, contact shadows,
// then translucent meshes from far to near.
//
// Draw calls are what a software rasteriser pays for most, so meshes are batched: once per
// frame every visible mesh is transformed to world space on the CPU with its material folded
// into the vertices, and all opaque meshes go out in two draws (culled and two-sided), the
// shadows in one, and the translucent ones in as few as their order allows.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math/mat4.h"
#include "platform/render/gl/gl_functions.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/light.h"

namespace pl {

class Camera;
class Engine;
class Log;
class Material;
class Mesh;
class MeshRenderer;

class GlScenePass {
  public:
    explicit GlScenePass(const GlFunctions& gl) : gl_(gl) {}
    ~GlScenePass();
    bool build(Log& log);

    // Gathers this frame's renderers and lights and builds the batches (before draw()).
    void collect(Engine& engine);
    // Draws what collect() gathered as `camera` sees it, at `width` x `height` pixels.
    void draw(const Camera& camera, int width, int height);

    int drawCalls() const { return drawCalls_; }

  private:
    struct Vertex {
        float px, py, pz;
        float nx, ny, nz;
        std::uint8_t color[4];     // vertex colour times material colour
        std::uint8_t material[4];  // shininess, specular, rim, unlit
        std::uint8_t emission[4];
    };
    struct ShadowVertex {
        float px, py, pz;
        float lx, ly;
    };
    // Triangles drawn with one state.
    struct Batch {
        std::vector<std::uint32_t> indices;
    };
    struct Translucent {
        std::uint32_t firstIndex, indexCount;  // into translucentIndices_
        Vec3 centre;                           // world
        bool doubleSided, depthWrite;
    };
    struct StreamBuffer {
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::size_t vboBytes = 0, iboBytes = 0;
    };

    // What of a material ends up in the vertices.
    struct MaterialKey {
        Color color, emission;
        float shininess = 0, specular = 0, rim = 0;
        bool unlit = false, transparent = false;
        bool operator==(const MaterialKey&) const = default;
    };
    // A renderer's world vertices as last built, with what they were built from.
    struct Cached {
        std::shared_ptr<Mesh> mesh;  // held, so its address is not reused while cached
        std::uint64_t meshVersion = 0;
        MaterialKey material;
        Mat4 model;
        std::vector<Vertex> vertices;
        std::uint64_t seenFrame = 0;
    };
    static MaterialKey keyOf(const Material& m);
    static void transform(const MeshRenderer& r, const Mat4& model, const Material& m,
                          std::vector<Vertex>& out);
    void append(const MeshRenderer& r, const Mat4& model, std::vector<std::uint32_t>& indices);
    void addShadow(const MeshRenderer& r, const Mat4& model);
    void setFrameUniforms(const Camera& camera, const Mat4& viewProjection);
    void upload(StreamBuffer& b, const void* vertices, std::size_t vertexBytes,
                const std::uint32_t* indices, std::size_t indexCount);
    void drawIndexed(GLsizei count, std::size_t firstIndex);

    const GlFunctions& gl_;
    GlProgram meshProgram_, shadowProgram_;
    GLint viewProjection_ = -1, cameraPosition_ = -1, sky_ = -1, ground_ = -1, dirCount_ = -1,
          dirDir_ = -1, dirColor_ = -1, pointCount_ = -1, pointPosRange_ = -1, pointColor_ = -1;
    GLint shadowViewProjection_ = -1, shadowStrength_ = -1;
    StreamBuffer meshBuffer_, shadowBuffer_;
    RenderSettings settings_;

    // This frame's batches.
    std::vector<Vertex> vertices_;
    Batch culled_, twoSided_;
    std::vector<std::uint32_t> translucentIndices_;
    std::vector<Translucent> translucent_;
    std::vector<std::uint32_t> sortedIndices_;
    std::vector<ShadowVertex> shadowVertices_;
    std::vector<std::uint32_t> shadowIndices_;

    std::unordered_map<const MeshRenderer*, Cached> cache_;
    std::uint64_t frame_ = 0;

    std::vector<float> lightDir_, lightColor_, pointPos_, pointColors_;
    int directional_ = 0, points_ = 0;
    int drawCalls_ = 0;
};

}  // namespace pl
