/*
 * Draws the 3D scene from vertices already moved to world space, so that objects with different
 * placements and materials can share a draw call. After build, collect runs once a frame: it
 * gathers the visible meshes as parts, each a range of partIndices_, together with their contact
 * shadows and the lights. draw then runs for a camera: it orders the parts, uploads the indices in
 * that order and draws runs of equal state, with the shadows between opaque and translucent parts.
 * draw reorders parts_ but leaves the vertices and partIndices_ alone, so it can be repeated for
 * another camera after one collect.
 */
#include "platform/render/gl/internal/gl_scene_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl/internal/gl_shaders.h"
#include "platform/render/mesh_renderer.h"

namespace pl {

namespace {

// Material and light values above 1 are cut to 255 here, so an emission of 3 looks the same as an
// emission of 1.
std::uint8_t toByte(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

// The inverse transpose of the model's upper 3 x 3 (rows of the inverse), for normals.
Mat4 normalMatrix(const Mat4& model) {
    // Under uneven scaling the model matrix would tilt normals off their surface. A scale of 2
    // along x becomes 0.5 here, which keeps them perpendicular; transform then restores their
    // length.
    const Mat4 inv = model.inverse();
    Mat4 n;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            n.m[c][r] = inv.m[r][c];
    return n;
}

// The world-space box around a mesh's local bounds.
void worldBounds(const Mat4& model, const Bounds& b, Vec3& lo, Vec3& hi) {
    const Vec3 mn = b.min(), mx = b.max();
    // The bits of i pick a corner: 5 is max x, min y, max z. All eight are needed, since after a
    // rotation any of them may be the outermost.
    for (int i = 0; i < 8; ++i) {
        const Vec3 p = model.transformPoint(
            {(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z});
        if (i == 0) {
            lo = hi = p;
            continue;
        }
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
}

// Mirrored placements turn the winding over.
bool mirrored(const Mat4& m) {
    const Vec3 x{m.m[0][0], m.m[0][1], m.m[0][2]}, y{m.m[1][0], m.m[1][1], m.m[1][2]},
        z{m.m[2][0], m.m[2][1], m.m[2][2]};
    // The sign of the determinant. A scale of (-1, 1, 1) gives -1 and counts as mirrored; two
    // negative axes cancel out.
    return dot(cross(x, y), z) < 0;
}

// Leaves the new vertex array and both buffers bound, because the attribute calls that follow
// record into them. The index buffer binding is itself part of the vertex array.
void makeStream(const GlFunctions& gl, GLuint& vao, GLuint& vbo, GLuint& ibo) {
    gl.GenVertexArrays(1, &vao);
    gl.GenBuffers(1, &vbo);
    gl.GenBuffers(1, &ibo);
    gl.BindVertexArray(vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
}

// `offset` is in bytes from the start of one vertex in the array buffer currently bound.
void attribute(const GlFunctions& gl, GLuint index, GLint size, GLenum type, bool normalised,
               GLsizei stride, std::size_t offset) {
    gl.EnableVertexAttribArray(index);
    gl.VertexAttribPointer(index, size, type, normalised ? GL_TRUE : GL_FALSE, stride,
                           reinterpret_cast<void*>(offset));
}

}  // namespace

GlScenePass::~GlScenePass() {
    for (StreamBuffer* b : {&meshBuffer_, &shadowBuffer_}) {
        if (b->vao) gl_.DeleteVertexArrays(1, &b->vao);
        if (b->vbo) gl_.DeleteBuffers(1, &b->vbo);
        if (b->ibo) gl_.DeleteBuffers(1, &b->ibo);
    }
}

// Looks the locations up once, for setFrameUniforms to use in each draw.
bool GlScenePass::MeshProgram::build(const GlFunctions& gl, Log& log) {
    if (!program.build(gl, log, "mesh", shaders::kMeshVertex, shaders::kMeshFragment,
                       {"aPosition", "aNormal", "aColor", "aMaterial", "aEmission"}))
        return false;
    viewProjection = program.uniform("uViewProjection");
    cameraPosition = program.uniform("uCameraPosition");
    sky = program.uniform("uSky");
    ground = program.uniform("uGround");
    dirCount = program.uniform("uDirectionalCount");
    dirDir = program.uniform("uDirectionalDir");
    dirColor = program.uniform("uDirectionalColor");
    pointCount = program.uniform("uPointCount");
    pointPosRange = program.uniform("uPointPosRange");
    pointColor = program.uniform("uPointColor");
    return true;
}

// Fails before any buffer is made. The attribute numbers used below must follow the order of the
// name lists given to the two programs.
bool GlScenePass::build(Log& log) {
    if (!mesh_.build(gl_, log)) return false;
    if (!shadowProgram_.build(gl_, log, "shadow", shaders::kShadowVertex, shaders::kShadowFragment,
                              {"aPosition", "aLocal"}))
        return false;
    shadowViewProjection_ = shadowProgram_.uniform("uViewProjection");
    shadowStrength_ = shadowProgram_.uniform("uStrength");

    makeStream(gl_, meshBuffer_.vao, meshBuffer_.vbo, meshBuffer_.ibo);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    attribute(gl_, 0, 3, GL_FLOAT, false, stride, offsetof(Vertex, px));
    attribute(gl_, 1, 3, GL_FLOAT, false, stride, offsetof(Vertex, nx));
    attribute(gl_, 2, 4, GL_UNSIGNED_BYTE, true, stride, offsetof(Vertex, color));
    attribute(gl_, 3, 4, GL_UNSIGNED_BYTE, true, stride, offsetof(Vertex, material));
    // Reads three of the four bytes stored; transform fills the last with 0.
    attribute(gl_, 4, 3, GL_UNSIGNED_BYTE, true, stride, offsetof(Vertex, emission));
    makeStream(gl_, shadowBuffer_.vao, shadowBuffer_.vbo, shadowBuffer_.ibo);
    constexpr auto shadowStride = static_cast<GLsizei>(sizeof(ShadowVertex));
    attribute(gl_, 0, 3, GL_FLOAT, false, shadowStride, offsetof(ShadowVertex, px));
    attribute(gl_, 1, 2, GL_FLOAT, false, shadowStride, offsetof(ShadowVertex, lx));
    gl_.BindVertexArray(0);
    return true;
}

// Holds the material values that transform writes into vertices; a new one must be added here or
// cached vertices go stale. Two-sidedness and depth writing are absent because collect reads them
// afresh each frame.
GlScenePass::MaterialKey GlScenePass::keyOf(const Material& m) {
    return {m.color(), m.emission(), m.shininess, m.specular, m.rimLight, m.unlit, m.transparent};
}

// Rebuilds one mesh's vertices in world space with the material folded in. It reads a normal for
// each position, so the mesh must have at least as many normals.
void GlScenePass::transform(const MeshRenderer& r, const Mat4& model, const Material& m,
                            std::vector<Vertex>& out) {
    const Mesh& mesh = *r.mesh;
    const Color mc = m.color(), e = m.emission();
    const float alpha = m.transparent ? mc.a : 1.0f;
    const Mat4 nm = normalMatrix(model);
    // Vertex colours count only when there is one for each position; otherwise white leaves the
    // material's colour unchanged.
    const bool colored = mesh.colors.size() == mesh.positions.size();
    const std::uint8_t material[4] = {toByte(m.shininess), toByte(m.specular), toByte(m.rimLight),
                                      static_cast<std::uint8_t>(m.unlit ? 255 : 0)};
    // The emission's alpha acts as its strength and is multiplied in here.
    const std::uint8_t emission[4] = {toByte(e.r * e.a), toByte(e.g * e.a), toByte(e.b * e.a), 0};
    out.clear();
    out.reserve(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 p = model.transformPoint(mesh.positions[i]);
        const Vec3 n = nm.transformVector(mesh.normals[i]).normalized();
        const Color c = colored ? mesh.colors[i] : Color::white();
        Vertex v{p.x, p.y, p.z, n.x, n.y, n.z, {}, {}, {}};
        v.color[0] = toByte(c.r * mc.r);
        v.color[1] = toByte(c.g * mc.g);
        v.color[2] = toByte(c.b * mc.b);
        // An opaque material gives 255 whatever the alphas say. For a transparent one they
        // multiply: 0.5 and 0.5 make 0.25, stored as 64.
        v.color[3] = toByte((m.transparent ? c.a : 1.0f) * alpha);
        std::copy(material, material + 4, v.material);
        std::copy(emission, emission + 4, v.emission);
        out.push_back(v);
    }
}

// Adds the renderer's vertices to the shared list and its triangles to `indices`, with a default
// material when it has none.
void GlScenePass::append(const MeshRenderer& r, const Mat4& model,
                         std::vector<std::uint32_t>& indices) {
    static const Material kDefault;
    const Material& m = r.sharedMaterial() ? *r.sharedMaterial() : kDefault;
    const MaterialKey key = keyOf(m);
    // Objects that did not move or change since the last frame reuse their world vertices.
    Cached& c = cache_[&r];
    // The matrices are compared bit by bit, so the smallest movement causes a rebuild.
    if (c.mesh != r.mesh || c.meshVersion != r.mesh->version() || !(c.material == key) ||
        std::memcmp(&c.model, &model, sizeof model) != 0) {
        c.mesh = r.mesh;
        c.meshVersion = r.mesh->version();
        c.material = key;
        c.model = model;
        transform(r, model, m, c.vertices);
    }
    // Marks the entry as used, or collect would erase it at the end of its mesh loop.
    c.seenFrame = frame_;
    // Mesh indices count from the mesh's own first vertex. When 24 vertices are already in the
    // list, index 5 becomes 29.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), c.vertices.begin(), c.vertices.end());
    const std::vector<std::uint32_t>& src = r.mesh->indices;
    // Swapping the last two corners of each triangle undoes the mirroring, so culling still
    // removes the back faces.
    const bool flip = mirrored(model);
    for (std::size_t t = 0; t + 2 < src.size(); t += 3) {
        indices.push_back(base + src[t]);
        indices.push_back(base + src[t + (flip ? 2 : 1)]);
        indices.push_back(base + src[t + (flip ? 1 : 2)]);
    }
}

void GlScenePass::addShadow(const MeshRenderer& r, const Mat4& model) {
    Vec3 lo, hi;
    worldBounds(model, r.mesh->bounds(), lo, hi);
    // Three quarters of the longer horizontal side: a box 2 wide and 1 deep gets a radius of 1.5.
    float radius = std::max(hi.x - lo.x, hi.z - lo.z) * 0.75f;
    // A radius set on the renderer replaces the estimate and grows with the larger horizontal
    // scale. fabs keeps it positive for mirrored objects.
    if (r.contactShadowRadius > 0) {
        const Vec3 s = r.gameObject().lossyScale();
        radius = r.contactShadowRadius * std::max(std::fabs(s.x), std::fabs(s.z));
    }
    // The height is taken from the lowest point of the object's own box, raised a little so the
    // disc does not flicker against a surface there.
    const Vec3 c{(lo.x + hi.x) * 0.5f, lo.y + 0.002f, (lo.z + hi.z) * 0.5f};
    const auto base = static_cast<std::uint32_t>(shadowVertices_.size());
    // lx and lz run from -1 to 1 across the quad, giving the shader its distance from the centre
    // whatever the radius.
    for (auto [lx, lz] : {std::pair{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}})
        shadowVertices_.push_back({c.x + lx * radius, c.y, c.z + lz * radius, lx, lz});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        shadowIndices_.push_back(base + i);
}

void GlScenePass::collect(Engine& engine) {
    // Without the service the default settings apply. They are copied, so draw does not depend on
    // the service afterwards.
    const RenderSettings* s = engine.services().find<RenderSettings>();
    settings_ = s ? *s : RenderSettings{};
    vertices_.clear();
    partIndices_.clear();
    parts_.clear();
    shadowVertices_.clear();
    shadowIndices_.clear();
    // Must advance before append stamps the cache entries, since the clean-up below keeps just
    // those with the new number.
    ++frame_;
    for (MeshRenderer* r : engine.findComponents<MeshRenderer>()) {
        if (!r->isActiveAndEnabled() || !r->mesh || !r->mesh->valid()) continue;
        const Mat4 model = r->gameObject().localToWorld();
        const auto& mat = r->sharedMaterial();
        Part part;
        part.firstIndex = static_cast<std::uint32_t>(partIndices_.size());
        append(*r, model, partIndices_);
        part.indexCount = static_cast<std::uint32_t>(partIndices_.size()) - part.firstIndex;
        part.centre = model.transformPoint(r->mesh->bounds().center);
        // A renderer without a material counts as one-sided, opaque and writing depth.
        part.doubleSided = mat && mat->doubleSided;
        part.translucent = mat && mat->transparent;
        part.depthWrite = !mat || mat->depthWrite;
        parts_.push_back(part);
        if (r->castsContactShadow) addShadow(*r, model);
    }
    // Drops the vertices of renderers not collected this frame, including disabled ones, which are
    // rebuilt when they return. It also keeps the pointer keys from piling up.
    for (auto it = cache_.begin(); it != cache_.end();)
        it = it->second.seenFrame == frame_ ? std::next(it) : cache_.erase(it);

    // Flat float lists in the layout the uniform arrays take: three floats per direction or
    // colour, four per point light with the range last.
    lightDir_.clear();
    lightColor_.clear();
    pointPos_.clear();
    pointColors_.clear();
    directional_ = points_ = 0;
    for (Light* l : engine.findComponents<Light>()) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
        const Color c = l->color;
        const float k = l->intensity;
        // The limits match the array sizes in the shader. Lights past them are dropped in the
        // order they are found, not by brightness or distance.
        if (l->type == Light::Type::Directional && directional_ < shaders::kMaxDirectional) {
            const Vec3 d = l->gameObject().forward().normalized();
            lightDir_.insert(lightDir_.end(), {d.x, d.y, d.z});
            lightColor_.insert(lightColor_.end(), {c.r * k, c.g * k, c.b * k});
            ++directional_;
        } else if (l->type == Light::Type::Point && points_ < shaders::kMaxPoint) {
            const Vec3 p = l->gameObject().position();
            pointPos_.insert(pointPos_.end(), {p.x, p.y, p.z, l->range});
            pointColors_.insert(pointColors_.end(), {c.r * k, c.g * k, c.b * k});
            ++points_;
        }
    }
    // Applies even when point lights exist, and it means that directional_ is at least 1 for
    // setFrameUniforms.
    if (directional_ == 0) {
        // A scene without a sun still gets a soft key light from above and behind the viewer.
        const Vec3 d = Vec3{0.35f, -0.8f, 0.45f}.normalized();
        lightDir_.insert(lightDir_.end(), {d.x, d.y, d.z});
        lightColor_.insert(lightColor_.end(), {0.75f, 0.72f, 0.66f});
        directional_ = 1;
    }
}

void GlScenePass::upload(StreamBuffer& b, const void* vertices, std::size_t vertexBytes,
                         const std::uint32_t* indices, std::size_t indexCount) {
    // Binding the vertex array also brings in its index buffer, which is why b.ibo is not bound by
    // name before the index upload.
    gl_.BindVertexArray(b.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, b.vbo);
    // A fresh store each frame lets the driver keep drawing from the old one meanwhile.
    b.vboBytes = std::max(b.vboBytes, vertexBytes);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vboBytes), nullptr, GL_STREAM_DRAW);
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices);
    const std::size_t indexBytes = indexCount * sizeof(std::uint32_t);
    b.iboBytes = std::max(b.iboBytes, indexBytes);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.iboBytes), nullptr,
                   GL_STREAM_DRAW);
    gl_.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices);
}

void GlScenePass::setFrameUniforms(MeshProgram& p, const Camera& camera,
                                   const Mat4& viewProjection) {
    // The uniform calls below go to the program in use, so this comes first.
    p.program.use();
    gl_.UniformMatrix4fv(p.viewProjection, 1, GL_FALSE, viewProjection.data());
    const Vec3 eye = camera.gameObject().position();
    gl_.Uniform3f(p.cameraPosition, eye.x, eye.y, eye.z);
    const float a = settings_.ambientIntensity;
    const Color sky = settings_.skyColor, ground = settings_.groundColor;
    gl_.Uniform3f(p.sky, sky.r * a, sky.g * a, sky.b * a);
    gl_.Uniform3f(p.ground, ground.r * a, ground.g * a, ground.b * a);
    gl_.Uniform1i(p.dirCount, directional_);
    gl_.Uniform3fv(p.dirDir, directional_, lightDir_.data());
    gl_.Uniform3fv(p.dirColor, directional_, lightColor_.data());
    gl_.Uniform1i(p.pointCount, points_);
    // With no point lights the count of 0 is enough, and the arrays keep their old contents
    // unread.
    if (points_) {
        gl_.Uniform4fv(p.pointPosRange, points_, pointPos_.data());
        gl_.Uniform3fv(p.pointColor, points_, pointColors_.data());
    }
}

// GL wants the start as a byte offset: index 36 is byte 144. An empty range issues no call and is
// not counted.
void GlScenePass::drawIndexed(GLsizei count, std::size_t firstIndex) {
    if (count <= 0) return;
    gl_.DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(firstIndex * sizeof(std::uint32_t)));
    ++drawCalls_;
}

void GlScenePass::draw(const Camera& camera, int width, int height) {
    drawCalls_ = 0;
    const Mat4 view = Mat4::view(camera.gameObject().position(), camera.gameObject().rotation());
    // A height of 0 would divide by zero, so the aspect falls back to 1.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
    const Mat4 viewProjection =
        Mat4::perspective(camera.fieldOfView, aspect, camera.nearClip, camera.farClip) * view;

    // Order for this camera: opaque culled, opaque two-sided, each near to far so hidden
    // fragments fail the depth test before they are shaded; then translucent far to near.
    for (Part& p : parts_)
        p.depth = view.transformPoint(p.centre).z;
    // Translucent parts are ordered by depth alone, because grouping them by state would break the
    // far-to-near blending. Depth is taken at each part's centre, so overlapping or interlocking
    // parts are ordered as wholes.
    std::sort(parts_.begin(), parts_.end(), [](const Part& a, const Part& b) {
        if (a.translucent != b.translucent) return !a.translucent;
        if (a.translucent) return a.depth > b.depth;
        if (a.doubleSided != b.doubleSided) return !a.doubleSided;
        return a.depth < b.depth;
    });
    // Copying the indices in sorted order makes neighbouring parts adjacent in the buffer, so a
    // run of them is one draw.
    sortedIndices_.clear();
    for (const Part& p : parts_)
        sortedIndices_.insert(sortedIndices_.end(), partIndices_.begin() + p.firstIndex,
                              partIndices_.begin() + p.firstIndex + p.indexCount);
    // Returns before any GL state is touched when there is nothing to show.
    if (sortedIndices_.empty() && shadowIndices_.empty()) return;
    upload(meshBuffer_, vertices_.data(), vertices_.size() * sizeof(Vertex), sortedIndices_.data(),
           sortedIndices_.size());

    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.FrontFace(GL_CW);  // left-handed space: outward faces wind clockwise on screen
    gl_.CullFace(GL_BACK);
    MeshProgram& program = mesh_;
    setFrameUniforms(program, camera, viewProjection);
    gl_.BindVertexArray(meshBuffer_.vao);
    // One draw per run of parts with equal state, in the order above.
    std::size_t at = 0, i = 0;
    bool shadowsDrawn = false;
    while (i < parts_.size()) {
        const Part& first = parts_[i];
        // Shadows have to lie over the finished opaque surfaces but under anything translucent, so
        // they go in just before the first translucent part.
        if (first.translucent && !shadowsDrawn) {
            drawShadows(viewProjection, program);
            shadowsDrawn = true;
        }
        std::size_t count = 0, j = i;
        // Opaque parts of 36 and 36 indices followed by a translucent one of 12 give two draws: 72
        // from 0, then 12 from 72. depthWrite splits translucent runs only, as opaque ones write
        // depth regardless.
        while (j < parts_.size() && parts_[j].translucent == first.translucent &&
               parts_[j].doubleSided == first.doubleSided &&
               (!first.translucent || parts_[j].depthWrite == first.depthWrite))
            count += parts_[j++].indexCount;
        // Culling, blending and the depth mask are all set for each run, because drawShadows or
        // the previous run may have changed them.
        if (first.doubleSided)
            gl_.Disable(GL_CULL_FACE);
        else
            gl_.Enable(GL_CULL_FACE);
        if (first.translucent) {
            gl_.Enable(GL_BLEND);
            gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                  GL_ONE_MINUS_SRC_ALPHA);
            gl_.DepthMask(first.depthWrite ? GL_TRUE : GL_FALSE);
        } else {
            gl_.Disable(GL_BLEND);
            gl_.DepthMask(GL_TRUE);
        }
        drawIndexed(static_cast<GLsizei>(count), at);
        at += count;
        i = j;
    }
    // Covers a scene without translucent parts, where the loop never reached the shadows.
    if (!shadowsDrawn) drawShadows(viewProjection, program);
    // The mask also governs clearing, so leaving it off would stop a later depth clear from
    // working.
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_CULL_FACE);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.BindVertexArray(0);
}

// Draws all shadows in one call, then makes `resume` and the mesh vertex array current again for
// the caller. Blending stays on, and culling and depth writing stay off.
void GlScenePass::drawShadows(const Mat4& viewProjection, MeshProgram& resume) {
    if (shadowIndices_.empty()) return;
    shadowProgram_.use();
    gl_.UniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, viewProjection.data());
    gl_.Uniform1f(shadowStrength_, settings_.contactShadowStrength);
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Shadows are tested against depth but do not write it, so overlapping discs do not cut each
    // other out.
    gl_.DepthMask(GL_FALSE);
    gl_.Enable(GL_POLYGON_OFFSET_FILL);
    // The negative offset pulls the quads towards the viewer in depth, so they win against a
    // surface they nearly touch.
    gl_.PolygonOffset(-1, -4);
    upload(shadowBuffer_, shadowVertices_.data(), shadowVertices_.size() * sizeof(ShadowVertex),
           shadowIndices_.data(), shadowIndices_.size());
    drawIndexed(static_cast<GLsizei>(shadowIndices_.size()), 0);
    gl_.Disable(GL_POLYGON_OFFSET_FILL);
    // Uniform values stay with their program, so the frame's settings need not be sent again.
    resume.program.use();
    gl_.BindVertexArray(meshBuffer_.vao);
}

}  // namespace pl
