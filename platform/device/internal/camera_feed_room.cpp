#include "platform/device/internal/camera_feed_room.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pl {

namespace {

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb add(Rgb a, Rgb b, float k) {
    return {a.r + b.r * k, a.g + b.g * k, a.b + b.b * k};
}
Rgb mul(Rgb a, float k) {
    return {a.r * k, a.g * k, a.b * k};
}
float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
// 1 inside [lo, hi], falling off over `soft` outside.
float band(float x, float lo, float hi, float soft) {
    return smooth(lo - soft, lo, x) * (1 - smooth(hi, hi + soft, x));
}
// A repeatable value in [0, 1) for integer coordinates.
float hash(int a, int b) {
    std::uint32_t h =
        static_cast<std::uint32_t>(a) * 374761393u + static_cast<std::uint32_t>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65536.0f;
}

constexpr float kHorizon = 0.56f;  // the foot of the wall, as a fraction of the height
constexpr float kEyeHeight = 0.35f;
constexpr Rgb kWall{0.93f, 0.86f, 0.74f};
constexpr Rgb kWindowLight{1.0f, 0.93f, 0.75f};
constexpr Rgb kSkyTop{0.50f, 0.74f, 0.95f};
constexpr Rgb kSkyLow{0.86f, 0.94f, 0.99f};
constexpr Rgb kHill{0.52f, 0.74f, 0.44f};
constexpr Rgb kFrame{0.97f, 0.97f, 0.95f};
constexpr Rgb kCurtain{0.93f, 0.54f, 0.45f};
constexpr Rgb kOak{0.78f, 0.57f, 0.37f};
constexpr Rgb kRugOuter{0.22f, 0.50f, 0.56f};
constexpr Rgb kRugInner{0.96f, 0.90f, 0.78f};
constexpr Rgb kSofa{0.36f, 0.62f, 0.62f};
constexpr Rgb kPicture{0.98f, 0.80f, 0.40f};

// The wall at (x, y): x measured from the centre, both in units of the picture's height.
Rgb wall(float x, float y) {
    Rgb c = mul(kWall, 0.88f + 0.12f * (y / kHorizon));
    // Light spilling around the window.
    const float dx = x + 0.05f, dy = y - 0.27f;
    c = add(c, kWindowLight, 0.10f * std::exp(-(dx * dx + dy * dy) / 0.06f));

    // The window: sky, hills, frame and the cross of its bars.
    const float wx0 = -0.19f, wx1 = 0.09f, wy0 = 0.12f, wy1 = 0.42f;
    if (x > wx0 && x < wx1 && y > wy0 && y < wy1) {
        Rgb sky = mix(kSkyTop, kSkyLow, (y - wy0) / (wy1 - wy0));
        const float hill = 0.36f + 0.02f * std::sin(x * 38.0f) + 0.012f * std::sin(x * 91.0f);
        if (y > hill) sky = mix(kHill, mul(kHill, 0.85f), (y - hill) / 0.06f);
        const float edge = std::min({x - wx0, wx1 - x, y - wy0, wy1 - y});
        const float bar = std::min(std::abs(x - (wx0 + wx1) / 2), std::abs(y - (wy0 + wy1) / 2));
        if (edge < 0.012f || bar < 0.005f) return kFrame;
        return sky;
    }
    // The sill.
    if (x > wx0 - 0.02f && x < wx1 + 0.02f && y >= wy1 && y < wy1 + 0.016f)
        return mul(kFrame, 0.92f);
    // Curtains with soft folds on both sides of the window.
    const bool leftCurtain = x > -0.27f && x < -0.17f;
    const bool rightCurtain = x > 0.07f && x < 0.17f;
    if ((leftCurtain || rightCurtain) && y > 0.08f && y < 0.47f) {
        const float fold = 0.82f + 0.18f * std::sin(x * 130.0f);
        return mul(kCurtain, fold * (0.9f + 0.1f * (1 - y)));
    }
    // A curtain rail.
    if (x > -0.29f && x < 0.19f && y > 0.075f && y < 0.085f) return mul(kFrame, 0.7f);
    // A framed picture to the left and a sofa to the right (seen on wide pictures).
    if (x > -0.62f && x < -0.38f && y > 0.16f && y < 0.34f) {
        const float edge = std::min({x + 0.62f, -0.38f - x, y - 0.16f, 0.34f - y});
        if (edge < 0.012f) return {0.55f, 0.38f, 0.25f};
        return mix(kPicture, {0.95f, 0.55f, 0.35f}, (y - 0.16f) / 0.18f + 0.2f * std::sin(x * 20));
    }
    if (x > 0.30f && x < 0.85f && y > 0.38f) {
        const float back = y < 0.46f ? 0.9f : 1.0f;
        return mul(kSofa, back * (0.9f + 0.1f * std::sin((x - 0.30f) * 11.4f)));
    }
    // The skirting board.
    if (y > kHorizon - 0.018f) return mul(kFrame, 0.9f);
    return c;
}

// The floor at (x, y), y below the horizon, in a picture `unit` pixels high.
Rgb floor(float x, float y, float unit) {
    const float depth = kEyeHeight / std::max(y - kHorizon, 1e-4f);
    const float fx = x * depth;  // across, in floor units
    const float plankWidth = 0.07f;
    const float across = fx / plankWidth;
    const int plank = static_cast<int>(std::floor(across));
    const float along = depth / 0.9f + hash(plank, 7) * 3.0f;
    const int piece = static_cast<int>(std::floor(along));

    // Detail fades where a plank gets only a few pixels wide, so the far floor does not shimmer.
    // A plank's size on screen: across (its width) and, off to the sides, down the picture.
    const float acrossPixels =
        std::min(plankWidth / depth * unit,
                 unit * kEyeHeight * plankWidth / (std::abs(x) * depth * depth + 1e-6f));
    const float alongPixels = 0.9f * kEyeHeight / (depth * depth) * unit;
    const float fade = std::clamp((std::min(acrossPixels, alongPixels) - 3.0f) / 8.0f, 0.0f, 1.0f);
    const float fadeAcross = std::clamp((acrossPixels - 3.0f) / 8.0f, 0.0f, 1.0f);
    const float fadeAlong = std::clamp((alongPixels - 3.0f) / 8.0f, 0.0f, 1.0f);
    Rgb c = mul(kOak, 0.99f + fade * 0.14f * (hash(plank, piece) - 0.5f));
    c = mul(c, 1.0f + fade * 0.04f * std::sin(fx * 260.0f + depth * 3.0f));  // grain
    const float seamAcross = std::min(across - plank, plank + 1 - across) * plankWidth;
    const float seamAlong = std::min(along - piece, piece + 1 - along) * 0.9f;
    if (seamAcross < 0.0016f * depth) c = mul(c, 1 - 0.35f * fadeAcross);
    if (seamAlong < 0.004f * depth) c = mul(c, 1 - 0.35f * fadeAlong * fadeAcross);

    // Window light on the floor, leaning to the right as it comes nearer.
    const float shift = 0.12f * (3.2f - depth);
    const float sun =
        band(fx, -0.30f + shift, 0.10f + shift, 0.06f) * band(depth, 1.9f, 3.4f, 0.3f);
    c = add(c, kWindowLight, 0.22f * sun);

    // A round rug in front of the viewer.
    const float rx = fx / 0.55f, rz = (depth - 1.55f) / 0.45f;
    const float r = std::sqrt(rx * rx + rz * rz);
    if (r < 1) {
        Rgb rug =
            r > 0.82f ? kRugOuter : (r > 0.74f ? kRugInner : mix(kRugInner, kRugOuter, 0.18f));
        if (r < 0.74f && std::fmod(r * 10.0f, 2.0f) < 0.25f) rug = mix(rug, kRugOuter, 0.6f);
        c = mix(rug, c, smooth(0.97f, 1.0f, r));
        c = add(c, kWindowLight, 0.15f * sun);
    }
    // Darker far away, where the floor meets the wall.
    return mul(c, 0.78f + 0.22f * std::clamp(1.2f - depth / 8.0f, 0.0f, 1.0f));
}

std::uint8_t channel(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

Picture drawRoomPicture(int width, int height) {
    Picture p;
    p.width = std::max(width, 1);
    p.height = std::max(height, 1);
    p.channels = 4;
    p.pixels.resize(static_cast<std::size_t>(p.width) * p.height * 4);
    const float unit = static_cast<float>(p.height);
    std::uint8_t* out = p.pixels.data();
    for (int j = 0; j < p.height; ++j) {
        const float y = (j + 0.5f) / unit;
        for (int i = 0; i < p.width; ++i) {
            const float x = (i + 0.5f - p.width * 0.5f) / unit;
            Rgb c = y < kHorizon ? wall(x, y) : floor(x, y, unit);
            // A soft vignette and a little grain, as a camera shows.
            const float vx = (i + 0.5f) / p.width - 0.5f, vy = (j + 0.5f) / p.height - 0.5f;
            c = mul(c, 1.0f - 0.35f * (vx * vx + vy * vy));
            const float grain = (hash(i, j) - 0.5f) * 0.02f;
            *out++ = channel(c.r + grain);
            *out++ = channel(c.g + grain);
            *out++ = channel(c.b + grain);
            *out++ = 255;
        }
    }
    return p;
}

}  // namespace pl
