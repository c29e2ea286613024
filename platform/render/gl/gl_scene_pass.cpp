/*
 * Draws the lit scene one mesh at a time into whatever framebuffer is bound. build() must succeed
 * first; then collect() gathers the renderers and lights, and draw() can run for several cameras
 * on that same set, sorting it anew for each. The lists hold raw component pointers, so draw()
 * must run before any collected component is destroyed. The mesh and shadow programs take turns as
 * the current program, and uniforms go to whichever is in use.
 */
#include "platform/render/gl/gl_scene_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_resources.h"
#include "platform/render/gl/gl_shaders.h"
#include "platform/render/mesh_renderer.h"

namespace pl {

namespace {

// The inverse transpose of the model's upper 3 x 3, column-major, for normals.
void normalMatrix(const Mat4& model, float out[9]) {
    // Uneven scale would tilt normals off the surface: under a scale of (2, 1, 1) they must halve
    // along x to stay perpendicular. The results are not unit length in general.
    const Mat4 inv = model.inverse();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out[c * 3 + r] = inv.m[r][c];
}

// The world-space box around a mesh's local bounds.
void worldBounds(const Mat4& model, const Bounds& b, Vec3& lo, Vec3& hi) {
    // The bits of i pick a corner: 5 is binary 101, so max x, min y, max z. All eight are tried
    // because a rotation can make any of them the extreme.
    const Vec3 mn = b.min(), mx = b.max();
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

}  // namespace

GlScenePass::~GlScenePass() {
    if (quadVao_) gl_.DeleteVertexArrays(1, &quadVao_);
    if (quadVbo_) gl_.DeleteBuffers(1, &quadVbo_);
}

bool GlScenePass::build(Log& log) {
    if (!meshProgram_.build(gl_, log, "mesh", shaders::kMeshVertex, shaders::kMeshFragment,
                            {"aPosition", "aNormal", "aColor"}))
        return false;
    if (!shadowProgram_.build(gl_, log, "shadow", shaders::kShadowVertex, shaders::kShadowFragment,
                              {"aCorner"}))
        return false;
    GlProgram& p = meshProgram_;
    // The locations fill u_ by position, so this order must match the order of its fields.
    u_ = {p.uniform("uModel"),
          p.uniform("uNormalMatrix"),
          p.uniform("uViewProjection"),
          p.uniform("uColor"),
          p.uniform("uEmission"),
          p.uniform("uShininess"),
          p.uniform("uSpecular"),
          p.uniform("uRim"),
          p.uniform("uUnlit"),
          p.uniform("uCameraPosition"),
          p.uniform("uSky"),
          p.uniform("uGround"),
          p.uniform("uDirectionalCount"),
          p.uniform("uDirectionalDir"),
          p.uniform("uDirectionalColor"),
          p.uniform("uPointCount"),
          p.uniform("uPointPosRange"),
          p.uniform("uPointColor")};
    shadowViewProjection_ = shadowProgram_.uniform("uViewProjection");
    shadowCentre_ = shadowProgram_.uniform("uCentreRadius");
    shadowStrength_ = shadowProgram_.uniform("uStrength");

    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    gl_.GenVertexArrays(1, &quadVao_);
    gl_.GenBuffers(1, &quadVbo_);
    // The vertex array records the buffer bound when VertexAttribPointer is called, so both are
    // bound before it.
    gl_.BindVertexArray(quadVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    gl_.BindVertexArray(0);
    return true;
}

void GlScenePass::collect(Engine& engine) {
    const RenderSettings* s = engine.services().find<RenderSettings>();
    settings_ = s ? *s : RenderSettings{};
    renderers_.clear();
    // Dropping renderers without a mesh here lets draw() and drawShadows() use r->mesh unchecked.
    for (MeshRenderer* r : engine.findComponents<MeshRenderer>())
        if (r->isActiveAndEnabled() && r->mesh) renderers_.push_back(r);

    dirDir_.clear();
    dirColor_.clear();
    pointPosRange_.clear();
    pointColor_.clear();
    dirCount_ = pointCount_ = 0;
    for (Light* l : engine.findComponents<Light>()) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
        const Color c = l->color;
        const float k = l->intensity;
        // Lights past the shader's limits are dropped, in the order findComponents returns them.
        // Intensity is folded into the colour: 0.5 at intensity 2 is sent as 1.0.
        if (l->type == Light::Type::Directional && dirCount_ < shaders::kMaxDirectional) {
            const Vec3 d = l->gameObject().forward().normalized();
            dirDir_.insert(dirDir_.end(), {d.x, d.y, d.z});
            dirColor_.insert(dirColor_.end(), {c.r * k, c.g * k, c.b * k});
            ++dirCount_;
        } else if (l->type == Light::Type::Point && pointCount_ < shaders::kMaxPoint) {
            const Vec3 p = l->gameObject().position();
            pointPosRange_.insert(pointPosRange_.end(), {p.x, p.y, p.z, l->range});
            pointColor_.insert(pointColor_.end(), {c.r * k, c.g * k, c.b * k});
            ++pointCount_;
        }
    }
    // Point lights alone do not prevent this fallback. It leaves at least one directional light,
    // so setFrameUniforms() sends those arrays without a check.
    if (dirCount_ == 0) {
        // A scene without a sun still gets a soft key light from above and behind the viewer.
        const Vec3 d = Vec3{0.35f, -0.8f, 0.45f}.normalized();
        dirDir_.insert(dirDir_.end(), {d.x, d.y, d.z});
        dirColor_.insert(dirColor_.end(), {0.75f, 0.72f, 0.66f});
        dirCount_ = 1;
    }
}

void GlScenePass::setFrameUniforms(const Camera& camera, const Mat4& viewProjection) {
    // Uniform calls write to the current program, so the switch comes first.
    meshProgram_.use();
    gl_.UniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, viewProjection.data());
    const Vec3 eye = camera.gameObject().position();
    gl_.Uniform3f(u_.cameraPosition, eye.x, eye.y, eye.z);
    const float a = settings_.ambientIntensity;
    const Color sky = settings_.skyColor, ground = settings_.groundColor;
    gl_.Uniform3f(u_.sky, sky.r * a, sky.g * a, sky.b * a);
    gl_.Uniform3f(u_.ground, ground.r * a, ground.g * a, ground.b * a);
    gl_.Uniform1i(u_.dirCount, dirCount_);
    gl_.Uniform3fv(u_.dirDir, dirCount_, dirDir_.data());
    gl_.Uniform3fv(u_.dirColor, dirCount_, dirColor_.data());
    gl_.Uniform1i(u_.pointCount, pointCount_);
    if (pointCount_) {
        gl_.Uniform4fv(u_.pointPosRange, pointCount_, pointPosRange_.data());
        gl_.Uniform3fv(u_.pointColor, pointCount_, pointColor_.data());
    }
}

void GlScenePass::drawItem(const Item& item) {
    const GlMesh* mesh = resources_.mesh(item.renderer->mesh);
    if (!mesh) return;
    static const Material kDefault;
    const std::shared_ptr<Material>& shared = item.renderer->sharedMaterial();
    const Material& m = shared ? *shared : kDefault;
    float nm[9];
    normalMatrix(item.model, nm);
    gl_.UniformMatrix4fv(u_.model, 1, GL_FALSE, item.model.data());
    gl_.UniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, nm);
    const Color c = m.color(), e = m.emission();
    // Alpha counts for transparent materials alone: an opaque one with alpha 0.3 is sent as 1.
    // Emission uses its alpha as a strength.
    gl_.Uniform4f(u_.color, c.r, c.g, c.b, m.transparent ? c.a : 1.0f);
    gl_.Uniform3f(u_.emission, e.r * e.a, e.g * e.a, e.b * e.a);
    gl_.Uniform1f(u_.shininess, m.shininess);
    gl_.Uniform1f(u_.specular, m.specular);
    gl_.Uniform1f(u_.rim, m.rimLight);
    gl_.Uniform1i(u_.unlit, m.unlit ? 1 : 0);
    // Culling and depth writing are set for each mesh, so neither carries over from the one drawn
    // before.
    if (m.doubleSided)
        gl_.Disable(GL_CULL_FACE);
    else
        gl_.Enable(GL_CULL_FACE);
    gl_.DepthMask(m.depthWrite ? GL_TRUE : GL_FALSE);
    gl_.BindVertexArray(mesh->vao);
    gl_.DrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
}

void GlScenePass::drawShadows(const Mat4& viewProjection) {
    // Without a caster the program and state changes below are skipped.
    bool any = false;
    for (const Item& item : opaque_)
        any = any || item.renderer->castsContactShadow;
    for (const Item& item : translucent_)
        any = any || item.renderer->castsContactShadow;
    if (!any) return;
    shadowProgram_.use();
    gl_.UniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, viewProjection.data());
    gl_.Uniform1f(shadowStrength_, settings_.contactShadowStrength);
    gl_.Disable(GL_CULL_FACE);
    // Shadows are tested against depth but do not write it, so overlapping ones do not hide one
    // another. The negative offset pulls them towards the viewer, against flicker where they lie
    // on a floor.
    gl_.DepthMask(GL_FALSE);
    gl_.Enable(GL_POLYGON_OFFSET_FILL);
    gl_.PolygonOffset(-1, -4);
    gl_.BindVertexArray(quadVao_);
    auto one = [&](const Item& item) {
        const MeshRenderer& r = *item.renderer;
        if (!r.castsContactShadow) return;
        Vec3 lo, hi;
        worldBounds(item.model, r.mesh->bounds(), lo, hi);
        // The default radius comes from the wider horizontal side: a box 2 by 1 gives 1.5.
        float radius = std::max(hi.x - lo.x, hi.z - lo.z) * 0.75f;
        // A radius set on the renderer is in local units: 0.5 under a scale of (2, 1, 3) gives
        // 1.5.
        if (r.contactShadowRadius > 0) {
            const Vec3 s = r.gameObject().lossyScale();
            radius = r.contactShadowRadius * std::max(std::fabs(s.x), std::fabs(s.z));
        }
        // The shadow lies under the box's centre, just above its lowest point. No ground is
        // searched for, so an object in the air takes its shadow up with it.
        const Vec3 c = (lo + hi) * 0.5f;
        gl_.Uniform4f(shadowCentre_, c.x, lo.y + 0.002f, c.z, radius);
        gl_.DrawArrays(GL_TRIANGLES, 0, 6);
        ++drawCalls_;
    };
    for (const Item& item : opaque_)
        one(item);
    for (const Item& item : translucent_)
        one(item);
    gl_.Disable(GL_POLYGON_OFFSET_FILL);
    gl_.DepthMask(GL_TRUE);
}

void GlScenePass::draw(const Camera& camera, int width, int height) {
    drawCalls_ = 0;
    const Mat4 view = Mat4::view(camera.gameObject().position(), camera.gameObject().rotation());
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
    const Mat4 viewProjection =
        Mat4::perspective(camera.fieldOfView, aspect, camera.nearClip, camera.farClip) * view;

    opaque_.clear();
    translucent_.clear();
    for (MeshRenderer* r : renderers_) {
        const Mat4 model = r->gameObject().localToWorld();
        const Vec3 centre = view.transformPoint(model.transformPoint(r->mesh->bounds().center));
        // A mesh without a material counts as opaque.
        const auto& mat = r->sharedMaterial();
        (mat && mat->transparent ? translucent_ : opaque_).push_back({r, model, centre.z});
    }
    // Blending needs what lies behind to be drawn first: depths 2, 9 and 5 draw as 9, 5, 2. Each
    // mesh has one depth, its bounds' centre along the view axis. Opaque meshes need no order, as
    // the depth test settles them.
    std::sort(translucent_.begin(), translucent_.end(),
              [](const Item& a, const Item& b) { return a.depth > b.depth; });

    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.FrontFace(GL_CW);  // left-handed space: outward faces wind clockwise on screen
    gl_.CullFace(GL_BACK);
    gl_.Disable(GL_BLEND);
    setFrameUniforms(camera, viewProjection);
    for (const Item& item : opaque_)
        drawItem(item);

    gl_.Enable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, where the colour factors would give 0.75.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    drawShadows(viewProjection);
    if (!translucent_.empty()) {
        // The shadow pass may have left its own program current, so the mesh program is put back
        // before more meshes are drawn.
        setFrameUniforms(camera, viewProjection);
        for (const Item& item : translucent_)
            drawItem(item);
    }
    // The last translucent mesh may have turned depth writes off, and a depth clear obeys that
    // mask: left off, the next clear would keep the old depths.
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_CULL_FACE);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.BindVertexArray(0);
}

}  // namespace pl
