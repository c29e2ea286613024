#pragma once
// Draws the 3D scene for one camera into the bound framebuffer: opaque meshes, contact shadows,
// then translucent meshes from far to near.
//
// Draw calls and state changes are what a software rasteriser pays for most, so meshes are
// batched: once per frame every visible mesh is transformed to world space on the CPU with its
// material folded into the vertices (reused while the object and its mesh and material stay
// as they were), and per camera all opaque meshes go out near to far in two draws (culled and
// two-sided), the shadows in one, and the translucent ones far to near in as few as their
// states allow.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math/mat4.h"
#include "platform/render/gl/gl_functions.h"
#include "platform/render/gl/internal/gl_program.h"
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
    // One renderer's triangles in this frame's index pool.
    struct Part {
        std::uint32_t firstIndex = 0, indexCount = 0;
        Vec3 centre;      // world
        float depth = 0;  // view-space distance for the camera being drawn
        bool doubleSided = false, translucent = false, depthWrite = true;
    };
    // The mesh program and its uniforms.
    struct MeshProgram {
        GlProgram program;
        GLint viewProjection = -1, cameraPosition = -1, sky = -1, ground = -1, dirCount = -1,
              dirDir = -1, dirColor = -1, pointCount = -1, pointPosRange = -1, pointColor = -1;
        bool build(const GlFunctions& gl, Log& log);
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
    void setFrameUniforms(MeshProgram& p, const Camera& camera, const Mat4& viewProjection);
    // Draws the contact shadows, then switches back to `resume`.
    void drawShadows(const Mat4& viewProjection, MeshProgram& resume);
    void upload(StreamBuffer& b, const void* vertices, std::size_t vertexBytes,
                const std::uint32_t* indices, std::size_t indexCount);
    void drawIndexed(GLsizei count, std::size_t firstIndex);

    const GlFunctions& gl_;
    MeshProgram mesh_;
    GlProgram shadowProgram_;
    GLint shadowViewProjection_ = -1, shadowStrength_ = -1;
    StreamBuffer meshBuffer_, shadowBuffer_;
    RenderSettings settings_;

    // This frame's batches.
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> partIndices_;
    std::vector<Part> parts_;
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
