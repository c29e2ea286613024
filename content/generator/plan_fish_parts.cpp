/*
 * Turns the ring profile of a Spindle into body and head meshes in a Plan, and hangs flat fins on
 * it. Ring sizes and fin positions are read from the Spindle by station, so fins follow the
 * profile when it changes. Each fin function draws a 2D outline around a pivot on or just inside
 * the body and hands it to addFin with the two axes that place it in space. A fin needs the index
 * of an existing part as its parent, such as the ones addSpindle returns.
 */
#include "content/generator/plan_fish_parts.h"

#include <algorithm>
#include <cmath>

namespace pellora::gen {

// Interpolates linearly between neighbouring stations, so t must be ascending. Beyond either end
// the end value holds. With no stations, or a profile of another length, the result is 1, meaning
// the full halfH or halfW. With t = {0, 0.5, 1} and v = {0.2, 1, 0.4}, s = 0.75 gives k = 0.5 and
// a result of 0.7.
float Spindle::sample(const std::vector<float>& v, float s) const {
    if (t.empty() || v.size() != t.size()) return 1;
    if (s <= t.front()) return v.front();
    for (std::size_t i = 1; i < t.size(); ++i)
        if (s <= t[i]) {
            // The floor keeps the division bounded when two stations nearly coincide.
            const float k = (s - t[i - 1]) / std::max(t[i] - t[i - 1], 1e-5f);
            return v[i - 1] + (v[i] - v[i - 1]) * k;
        }
    return v.back();
}

SpindleParts addSpindle(Plan& p, const Spindle& s, float split, float noseBulge, const Paint& paint,
                        int sides) {
    SpindleParts out;
    std::vector<Ring> back, front;
    for (float t : s.t) {
        const Ring r{s.centreAt(t), s.wAt(t), s.hAt(t)};
        // A station exactly at the split goes into both lists, because both meshes must end in the
        // same ring to meet without a gap.
        if (t <= split) back.push_back(r);
        if (t >= split) front.push_back(r);
    }
    const Ring seam{s.centreAt(split), s.wAt(split), s.hAt(split)};
    // Adds the seam ring where no station fell on the split; the tolerance avoids two rings in the
    // same place. The comparison relies on z growing from tail to nose.
    if (back.empty() || back.back().centre.z < seam.centre.z - 1e-4f) back.push_back(seam);
    if (front.empty() || front.front().centre.z > seam.centre.z + 1e-4f)
        front.insert(front.begin(), seam);
    // The pivot is mid-length, or the split if that comes earlier, so it stays within the body's
    // own stretch.
    out.body = p.part("Body", -1, s.centreAt(std::min(0.5f, split)), PartRole::Body);
    p.mesh(out.body).tube(back, sides, paint, 0.3f, 0.0f);
    out.head = p.part("Head", out.body, seam.centre, PartRole::Head);
    p.mesh(out.head).tube(front, sides, paint, 0.0f, noseBulge);
    p.at(out.head).hinge = {1, 0, 0};
    p.at(out.body).hinge = {0, 1, 0};
    return out;
}

int addDorsalFin(Plan& p, int parent, const Spindle& s, const char* name, float t0, float t1,
                 float height, bool spiky, bool below) {
    const float tm = (t0 + t1) * 0.5f;
    // The fin's base lies a quarter of the half height inside the body, so no gap shows where the
    // back curves. The outline adds sink again, which keeps the visible part `height` tall.
    const float sink = s.hAt(tm) * 0.25f;
    const float y = below ? s.bottomAt(tm) + sink : s.topAt(tm) - sink;
    const pl::Vec3 pivot{0, y, s.zAt(tm)};
    const float a = s.zAt(t0) - pivot.z, b = s.zAt(t1) - pivot.z, len = b - a;
    std::vector<pl::Vec2> outline;
    outline.push_back({b, 0});
    if (spiky) {
        const int spikes = 5;
        for (int k = 0; k < spikes; ++k) {
            // Tips fall off towards the tail: the first is at full height, the last (f = 0.8) at
            // 0.72 of it. The last notch lies at 0.96 of the length, still ahead of the closing
            // point at a.
            const float f = static_cast<float>(k) / spikes;
            outline.push_back({b - len * (f + 0.06f), height * (1.0f - 0.35f * f) + sink});
            outline.push_back({b - len * (f + 0.16f), height * 0.5f * (1.0f - 0.35f * f) + sink});
        }
    } else {
        outline.push_back({b - len * 0.3f, height + sink});
        outline.push_back({a + len * 0.05f, height * 0.45f + sink});
    }
    outline.push_back({a, 0});
    if (below)
        for (pl::Vec2& q : outline)
            q.y = -q.y;
    const float thick = std::max(s.halfW * 0.12f, 0.04f);
    return addFin(p, parent, name, pivot, outline, {0, 0, 1}, {0, 1, 0}, thick, PartRole::Fin, 0,
                  {0, 0, 1});
}

void addPectoralFins(Plan& p, int parent, const Spindle& s, float t, float size, bool fan,
                     PartRole role, const char* name) {
    for (int side : {-1, 1}) {
        const float sx = static_cast<float>(side);
        const pl::Vec3 pivot{sx * s.wAt(t) * 0.8f, s.cy - s.hAt(t) * 0.25f, s.zAt(t)};
        // Outline x runs towards the tail and outline y runs outwards and down.
        const pl::Vec3 u{0, 0, -1};
        const pl::Vec3 v = pl::Vec3{sx, -0.45f, 0}.normalized();
        std::vector<pl::Vec2> outline;
        if (fan) {
            outline = {{-0.1f * size, 0}};
            for (int k = 0; k <= 6; ++k) {
                // The angle goes from -0.2 to 1.3 radians, from slightly forward of straight out
                // to nearly straight back. Odd points are pulled in to 0.78, which scallops the
                // edge and leaves both ends long.
                const float a = -0.2f + 1.5f * static_cast<float>(k) / 6;
                const float r = size * (k % 2 == 0 ? 1.0f : 0.78f);
                outline.push_back({std::sin(a) * r * 0.9f + 0.1f * size, std::cos(a) * r});
            }
        } else {
            outline = {{-0.1f * size, 0},
                       {0.25f * size, 0.85f * size},
                       {0.7f * size, 1.0f * size},
                       {1.0f * size, 0.55f * size},
                       {0.75f * size, 0.08f * size}};
        }
        const float thick = std::max(size * 0.06f, 0.04f);
        const pl::Vec3 hinge = orientHinge({0, 0, 1}, v, {0, 1, 0});
        addFin(p, parent, std::string(name) + (side < 0 ? "L" : "R"), pivot, outline, u, v, thick,
               role, side, hinge);
    }
}

int addTailFin(Plan& p, int parent, const Spindle& s, TailFinKind kind, float tl, float th) {
    // The pivot is moved slightly forward so that the fin's root overlaps the body. Outline x then
    // runs backwards from it, and th is measured from the centre line, so a forked fin is 2 * th
    // tall.
    const pl::Vec3 pivot = s.centreAt(0) + pl::Vec3{0, 0, s.halfH * 0.05f};
    std::vector<pl::Vec2> o;
    switch (kind) {
        case TailFinKind::Forked:
            o = {{0, 0.18f * th}, {tl * 0.55f, 0.8f * th},  {tl, th},        {tl * 0.62f, 0},
                 {tl, -th},       {tl * 0.55f, -0.8f * th}, {0, -0.18f * th}};
            break;
        case TailFinKind::Long:
            o = {{0, 0.2f * th},           {tl * 0.45f, 1.1f * th}, {tl * 0.95f, 1.25f * th},
                 {tl * 1.1f, 0.3f * th},   {tl * 1.1f, -0.3f * th}, {tl * 0.95f, -1.25f * th},
                 {tl * 0.45f, -1.1f * th}, {0, -0.2f * th}};
            break;
        case TailFinKind::Short:
            o = {{0, 0.2f * th},    {tl * 0.6f, 0.75f * th},  {tl, 0.45f * th},
                 {tl, -0.45f * th}, {tl * 0.6f, -0.75f * th}, {0, -0.2f * th}};
            break;
        // The lobes are uneven: the upper reaches 1.45 * th, the lower 0.7 * th.
        case TailFinKind::Shark:
            o = {{0, 0.2f * th},           {tl * 0.7f, 1.1f * th},   {tl * 1.05f, 1.45f * th},
                 {tl * 0.45f, 0.05f * th}, {tl * 0.55f, -0.7f * th}, {0, -0.2f * th}};
            break;
    }
    const float thick = std::max(s.halfW * 0.1f, 0.04f);
    return addFin(p, parent, "TailFin", pivot, o, {0, 0, -1}, {0, 1, 0}, thick, PartRole::TailFin,
                  0, {0, 1, 0});
}

}  // namespace pellora::gen
