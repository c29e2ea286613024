/*
 * Makes square RGBA pictures of creatures, either rendered from their model or drawn as a plain
 * badge. PictureStudio lays out a scene, renders it at twice the size, and finish halves the
 * result and puts a shadow under it. render does this in one go, while start hands back a pending
 * read whose picture the caller later passes to finish. The private engine and render target are
 * kept between calls, and the scene is emptied after each shot.
 */
#include "content/generator/button_picture.h"

#include <algorithm>
#include <cmath>

#include "content/generator/pixel_font.h"
#include "content/generator/skin_pattern.h"
#include "platform/core/engine.h"
#include "platform/image/picture_rows.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_target.h"
#include "platform/render/renderer.h"

namespace pellora::gen {

namespace {

std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Lays colour `c` with coverage `a` over the pixel at (x, y) (straight alpha).
void blend(pl::Picture& p, int x, int y, pl::Color c, float a) {
    // Pixels outside the picture are skipped, so callers may draw past the edges. The colour's own
    // alpha is ignored; only `a` counts.
    if (x < 0 || y < 0 || x >= p.width || y >= p.height || a <= 0) return;
    std::uint8_t* px = &p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4];
    const float da = px[3] / 255.0f;
    // Both colours are weighted by what they cover, then divided by the total. Coverage 0.5 over
    // alpha 0.5 gives alpha 0.75 and a colour that is two thirds new.
    const float oa = a + da * (1 - a);
    if (oa <= 0) return;
    for (int k = 0; k < 3; ++k) {
        const float src = k == 0 ? c.r : k == 1 ? c.g : c.b;
        px[k] = byte((src * a + px[k] / 255.0f * da * (1 - a)) / oa);
    }
    px[3] = byte(oa);
}

}  // namespace

pl::Picture drawBadge(const CreatureEntry& entry, int size) {
    pl::Picture p;
    // Sizes below 8 are raised to 8, so the picture can be larger than asked for.
    p.width = p.height = std::max(size, 8);
    p.channels = 4;
    p.pixels.assign(static_cast<std::size_t>(p.width) * p.height * 4, 0);
    const CreatureColors& col = entry.colors;
    const float s = static_cast<float>(p.width);
    // All measures are fractions of the size. At 100 pixels the badge has radius 44 with a ring 5
    // wide, which leaves a disc of radius 39.
    const float cx = s * 0.5f, cy = s * 0.5f, radius = s * 0.44f, ring = s * 0.05f;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx,
                        dy = static_cast<float>(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            // A soft shadow, the ring, then the disc lit from the top.
            blend(p, x, y, {0, 0, 0, 1},
                  0.25f * std::clamp((radius + s * 0.04f -
                                      std::sqrt(dx * dx + (dy - s * 0.03f) * (dy - s * 0.03f))) /
                                         (s * 0.04f),
                                     0.0f, 1.0f));
            // The half pixel makes a soft edge one pixel wide: a pixel centre exactly on the
            // circle gets half coverage. The inner disc is laid over this one, so only the ring
            // stays visible.
            blend(p, x, y, col.secondary, std::clamp(radius - d + 0.5f, 0.0f, 1.0f));
            // Rows run downward, so `t` is 1 at the top of the circle and 0 at the bottom. The
            // brightness goes from 1.15 down to 0.85.
            const float t = std::clamp(0.5f - dy / (2 * radius), 0.0f, 1.0f);
            blend(p, x, y, shadeColor(col.primary, 0.85f + 0.3f * t),
                  std::clamp(radius - ring - d + 0.5f, 0.0f, 1.0f));
        }
    // The initial, large, in white or dark as suits the disc, with a small shadow.
    const char letter = entry.name.empty() ? '?' : entry.name[0];
    const std::uint8_t* rows = glyph5x7(letter);
    // Whole-pixel cells keep the letter crisp. At 100 pixels a cell is 7, so the glyph is 35 by 49
    // and starts at (32, 25).
    const int cell = std::max(1, static_cast<int>(s * 0.075f));
    const int gw = 5 * cell, gh = 7 * cell;
    const int ox = (p.width - gw) / 2, oy = (p.height - gh) / 2;
    const bool lightDisc = luminance(col.primary) > 0.6f;
    const pl::Color ink = lightDisc ? pl::Color{0.12f, 0.12f, 0.16f, 1} : pl::Color{1, 1, 1, 1};
    // The first pass lays the shadow, shifted by a quarter cell but at least one pixel; the second
    // puts the ink on top. Swapped, the shadow would darken the letter.
    for (int pass = 0; pass < 2; ++pass) {
        const int shift = pass == 0 ? std::max(1, cell / 4) : 0;
        const pl::Color c = pass == 0 ? pl::Color{0, 0, 0, 1} : ink;
        const float a = pass == 0 ? 0.3f : 1.0f;
        // Each glyph row is a byte whose bit 0x10 is the leftmost of the five columns.
        for (int r = 0; r < 7; ++r)
            for (int k = 0; k < 5; ++k)
                if (rows[r] & (0x10 >> k))
                    for (int y = 0; y < cell; ++y)
                        for (int x = 0; x < cell; ++x)
                            blend(p, ox + k * cell + x + shift, oy + r * cell + y + shift, c, a);
    }
    return p;
}

pl::Picture downsampleHalf(const pl::Picture& in) {
    pl::Picture out;
    if (!in.valid() || in.channels != 4) return out;
    // An odd last row or column is left out: a width of 5 gives 2, made from columns 0 to 3. A
    // side of 1 stays 1, and the clamp below then reads the same pixel twice.
    out.width = std::max(in.width / 2, 1);
    out.height = std::max(in.height / 2, 1);
    out.channels = 4;
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float rgb[3] = {0, 0, 0}, alpha = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const int sx = std::min(x * 2 + dx, in.width - 1),
                              sy = std::min(y * 2 + dy, in.height - 1);
                    const std::uint8_t* px =
                        &in.pixels[(static_cast<std::size_t>(sy) * in.width + sx) * 4];
                    // Weighting by alpha keeps the colour of clear pixels from bleeding into the
                    // edges. One opaque pixel of red 200 among three clear ones gives red 200 at
                    // alpha 64, not a dark red 50.
                    const float a = px[3] / 255.0f;
                    for (int k = 0; k < 3; ++k)
                        rgb[k] += px[k] * a;
                    alpha += a;
                }
            std::uint8_t* o = &out.pixels[(static_cast<std::size_t>(y) * out.width + x) * 4];
            for (int k = 0; k < 3; ++k)
                o[k] =
                    alpha > 0
                        ? static_cast<std::uint8_t>(std::clamp(rgb[k] / alpha, 0.0f, 255.0f) + 0.5f)
                        : 0;
            o[3] = static_cast<std::uint8_t>(alpha / 4 * 255.0f + 0.5f);
        }
    return out;
}

void addDropShadow(pl::Picture& p) {
    if (!p.valid() || p.channels != 4) return;
    const int w = p.width, h = p.height;
    // Offset and blur grow with the width: both are 2 pixels at 128, and never less than 1.
    const int shift = std::max(1, w / 64), radius = std::max(1, w / 48);
    std::vector<float> a(static_cast<std::size_t>(w) * h, 0), tmp(a.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Reading from up and left moves the shadow down and right. Pixels with no source keep
            // zero.
            const int sx = x - shift, sy = y - shift;
            if (sx >= 0 && sy >= 0)
                a[static_cast<std::size_t>(y) * w + x] =
                    p.pixels[(static_cast<std::size_t>(sy) * w + sx) * 4 + 3] / 255.0f;
        }
    // A box blur, across then down.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Averages 2 * radius + 1 neighbours, repeating the edge pixel at the borders. The
            // result goes to `tmp`, since writing in place would feed blurred values into the next
            // pixels.
            float s = 0;
            for (int k = -radius; k <= radius; ++k)
                s += a[static_cast<std::size_t>(y) * w + std::clamp(x + k, 0, w - 1)];
            tmp[static_cast<std::size_t>(y) * w + x] = s / static_cast<float>(2 * radius + 1);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float s = 0;
            for (int k = -radius; k <= radius; ++k)
                s += tmp[static_cast<std::size_t>(std::clamp(y + k, 0, h - 1)) * w + x];
            a[static_cast<std::size_t>(y) * w + x] = s / static_cast<float>(2 * radius + 1);
        }
    // Under the picture: the shadow shows only where the picture is not fully opaque.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = &p.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            const float top = px[3] / 255.0f;
            const float sh = a[static_cast<std::size_t>(y) * w + x] * 0.35f;
            const float oa = top + sh * (1 - top);
            // A pixel with neither picture nor shadow stays as it is, which also avoids dividing
            // by zero.
            if (oa <= 0) continue;
            // The shadow is black, so it adds alpha but no colour. Opaque pixels come out
            // unchanged; at alpha 0.5 over full shadow, the total is 0.675 and the colour is
            // scaled by about 0.74.
            for (int k = 0; k < 3; ++k)
                px[k] =
                    static_cast<std::uint8_t>(std::clamp(px[k] * top / oa, 0.0f, 255.0f) + 0.5f);
            px[3] = byte(oa);
        }
}

// Defined here because the header only forward-declares the engine, and unique_ptr needs the
// complete type to destroy it.
PictureStudio::PictureStudio() = default;
PictureStudio::~PictureStudio() = default;

pl::Camera* PictureStudio::stage(const CreatureBlueprint& model, int size,
                                 const std::function<void(pl::GameObject&)>& buildParts) {
    constexpr int kSupersample = 2;
    const int full = std::max(size, 8) * kSupersample;
    if (!engine_) {
        engine_ = std::make_unique<pl::Engine>();
        engine_->log().setStderr(false);
    }
    // The target is made anew only when the size changes, so a run of pictures of one size shares
    // it.
    if (!target_ || target_->width() != full)
        target_ = std::make_shared<pl::RenderTarget>(full, full, true);
    pl::Engine& e = *engine_;
    // Empties whatever an earlier call left, including one that ended early with nothing to draw.
    e.clear();
    pl::GameObject& root = e.createObject("Model");
    buildParts(root);

    // A three-quarter view from the front right, a little above.
    const pl::Vec3 toCamera = pl::Vec3{0.62f, 0.42f, 0.72f}.normalized();
    const pl::Vec3 forward = -toCamera;
    const pl::Quat look = pl::Quat::lookRotation(forward, pl::Vec3::up());
    const pl::Vec3 right = look * pl::Vec3::right(), up = look * pl::Vec3::up();
    const pl::Vec3 centre = (model.boundsMin + model.boundsMax) * 0.5f;
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    std::vector<pl::Vec3> points;
    // Framing reads the model's own vertices, not the objects made by buildParts, so that callback
    // must place the parts at their pivots without extra scale or the shot is framed wrongly.
    for (const CreaturePart& part : model.parts) {
        if (!part.mesh) continue;
        for (const pl::Vec3& v : part.mesh->positions) {
            const pl::Vec3 d = v + part.pivot - centre;
            const pl::Vec3 q{dot(d, right), dot(d, up), dot(d, forward)};
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
            points.push_back(q);
        }
    }
    // Without a vertex there is nothing to frame: render then returns an empty picture and start
    // returns null.
    if (points.empty()) return nullptr;
    const float sx = (x0 + x1) * 0.5f, sy = (y0 + y1) * 0.5f;
    constexpr float kFov = 30;
    // Half the view's height per unit of depth, about 0.23 once the 0.86 margin is taken. The
    // target is square, so the same value serves both axes.
    const float k = std::tan(kFov * 0.5f * 0.017453292f) * 0.86f;
    float dist = 0.1f;
    // A point's depth from the eye is dist + q.z, so it fits when its offset is at most k times
    // that. An offset of 1 at q.z = -0.5 needs about 4.34 + 0.5 = 4.84; the largest need wins.
    for (const pl::Vec3& q : points)
        dist = std::max({dist, std::fabs(q.x - sx) / k - q.z, std::fabs(q.y - sy) / k - q.z});
    const pl::Vec3 eye = centre + right * sx + up * sy - forward * dist;

    pl::GameObject& camObj = e.createObject("StudioCamera");
    camObj.setPositionAndRotation(eye, look);
    pl::Camera& cam = camObj.addComponent<pl::Camera>();
    cam.fieldOfView = kFov;
    cam.nearClip = std::max(dist * 0.05f, 0.01f);
    cam.farClip = dist * 4 + 100;
    // A clear background leaves alpha zero around the model, which the halving and the drop shadow
    // both rely on.
    cam.background = pl::Color::clear();
    cam.targetTexture = target_;
    pl::GameObject& key = e.createObject("Key");
    // The key light does most of the lighting; the fill comes from nearly the opposite side at
    // about a third of its strength, to keep the shaded side readable.
    key.setEulerAngles({45, -35, 0});
    auto& keyLight = key.addComponent<pl::Light>();
    keyLight.type = pl::Light::Type::Directional;
    keyLight.intensity = 0.95f;
    pl::GameObject& fill = e.createObject("Fill");
    fill.setEulerAngles({20, 150, 0});
    auto& fillLight = fill.addComponent<pl::Light>();
    fillLight.type = pl::Light::Type::Directional;
    fillLight.intensity = 0.35f;

    return &cam;
}

pl::Picture PictureStudio::render(pl::Renderer& renderer, const CreatureBlueprint& model, int size,
                                  const std::function<void(pl::GameObject&)>& buildParts) {
    pl::Camera* cam = stage(model, size, buildParts);
    if (!cam) return {};
    pl::Picture shot = renderer.renderCameraToTarget(*cam);
    // The camera belongs to this engine, so the scene is cleared only after the shot has been
    // taken.
    engine_->clear();
    return finish(std::move(shot), false);
}

std::unique_ptr<pl::PixelRead> PictureStudio::start(
    pl::Renderer& renderer, const CreatureBlueprint& model, int size,
    const std::function<void(pl::GameObject&)>& buildParts) {
    pl::Camera* cam = stage(model, size, buildParts);
    if (!cam) return nullptr;
    std::unique_ptr<pl::PixelRead> read = renderer.startCameraRead(*cam);
    engine_->clear();
    return read;
}

// The order matters: rows are flipped first so the shadow falls downward, and the shadow comes
// after halving so its offset and blur suit the final size.
pl::Picture PictureStudio::finish(pl::Picture shot, bool bottomUp) {
    // A failed read, or one that is not RGBA, gives an empty picture.
    if (!shot.valid() || shot.channels != 4) return {};
    if (bottomUp) pl::flipRows(shot);
    pl::Picture out = downsampleHalf(shot);
    addDropShadow(out);
    return out;
}

}  // namespace pellora::gen
