// Parts many body plans share: eyes, legs, ears, chains of links and fin plates.

#include <algorithm>
#include <cmath>

#include "content/generator/body_plan.h"
#include "platform/math/scalar.h"

namespace pellora::gen {

namespace {

constexpr pl::Color kEyeWhite{0.98f, 0.98f, 0.96f, 1};
constexpr pl::Color kPupil{0.05f, 0.05f, 0.09f, 1};
constexpr pl::Color kGlint{1, 1, 1, 1};

}  // namespace

// Stacks three ellipsoids along `look`, white, pupil and glint, each reaching a little further out
// than the last. They share one mesh, so the eye moves as a single part.
int addEye(Plan& p, int parent, const std::string& name, pl::Vec3 centre, float radius,
           pl::Vec3 look, int side) {
    const int i = p.part(name, parent, centre, PartRole::Eye, side);
    MeshBuilder& m = p.mesh(i);
    // Unit length is needed here: the offsets below multiply `look` by fractions of the radius.
    look = look.normalized();
    const pl::Quat turn = pl::Quat::lookRotation(look, pl::Vec3::up());
    const pl::Vec3 up = turn * pl::Vec3::up(), right = turn * pl::Vec3::right();
    m.ellipsoid(centre, {radius, radius * 1.08f, radius * 0.8f}, 4, 8, Paint::fixed(kEyeWhite),
                turn);
    // The pupil reaches 0.52 + 0.42 = 0.94 radii forward, past the white's 0.8, so it stands out
    // as a cap instead of being buried. The glint goes to 0.86 + 0.17 = 1.03 for the same reason.
    const pl::Vec3 pupil = centre + look * (radius * 0.52f);
    m.ellipsoid(pupil, {radius * 0.6f, radius * 0.68f, radius * 0.42f}, 3, 6, Paint::fixed(kPupil),
                turn);
    const float glintSide = side < 0 ? 0.22f : -0.22f;  // both glints on the same side of the face
    m.ellipsoid(
        centre + look * (radius * 0.86f) + up * (radius * 0.28f) + right * (radius * glintSide),
        pl::Vec3::one() * (radius * 0.17f), 2, 4, Paint::fixed(kGlint), turn);
    p.at(i).reach = radius;
    return i;
}

void addEyes(Plan& p, int parent, pl::Vec3 right, float radius, pl::Vec3 look) {
    // The left eye is added first, so its part index is one below the right eye's. Position and
    // gaze are both mirrored, which keeps the pair symmetric.
    addEye(p, parent, "EyeL", mirrorX(right), radius, mirrorX(look), -1);
    addEye(p, parent, "EyeR", right, radius, look, 1);
}

// Draws the limb from hip to ankle, then the foot into the same mesh, so the foot has no joint of
// its own and swings rigidly with the leg.
int addLeg(Plan& p, int parent, const std::string& name, pl::Vec3 hip, float r0, float r1,
           Foot foot, int side, int slot, const Paint& paint) {
    const int i = p.part(name, parent, hip, PartRole::Leg, side, slot);
    MeshBuilder& m = p.mesh(i);
    // The ankle stops above the ground to leave room for the foot. With r1 = 0.1 that is 0.09 for
    // a hoof, 0.1 for a bird and 0.06 for the rest.
    const float footH = foot == Foot::Hoof ? r1 * 0.9f : foot == Foot::Bird ? r1 : r1 * 0.6f;
    const pl::Vec3 ankle{hip.x, footH, hip.z};
    m.tube({{hip, r0, r0},
            {(hip + ankle) * 0.5f, (r0 + r1) * 0.5f, (r0 + r1) * 0.5f},
            {ankle, r1, r1}},
           6, paint, 0.6f, 0.2f);
    switch (foot) {
        case Foot::Paw:
        case Foot::BigPaw: {
            // `k` stretches the paw mostly forward, because the centre moves along with the
            // length. A paw spans about -0.81 to 1.94 r1 around the ankle in z, a big paw about
            // -1.24 to 2.95 r1.
            const float k = foot == Foot::BigPaw ? 1.9f : 1.25f;
            m.ellipsoid({ankle.x, r1 * 0.55f, ankle.z + r1 * 0.45f * k},
                        {r1 * 1.2f, r1 * 0.6f, r1 * 1.1f * k}, 3, 7, paint);
            break;
        }
        case Foot::Hoof:
            m.tube({{ankle, r1 * 1.05f, r1 * 1.05f},
                    {{ankle.x, 0, ankle.z + r1 * 0.1f}, r1 * 1.15f, r1 * 1.2f}},
                   6, Paint::accent(), 0.1f, 0);
            break;
        case Foot::Column:
            m.tube({{ankle, r1, r1}, {{ankle.x, 0, ankle.z}, r1 * 1.08f, r1 * 1.08f}}, 7, paint, 0,
                   0);
            // Three toenails side by side at the front of the column. Centre height and half
            // height are both 0.2 r1, so they rest exactly on y = 0.
            for (int t = -1; t <= 1; ++t)
                m.ellipsoid(
                    {ankle.x + static_cast<float>(t) * r1 * 0.5f, r1 * 0.2f, ankle.z + r1 * 0.95f},
                    {r1 * 0.22f, r1 * 0.2f, r1 * 0.15f}, 2, 4,
                    Paint::fixed({0.93f, 0.9f, 0.82f, 1}));
            break;
        case Foot::Bird:
            for (int t = -1; t <= 1; ++t) {
                // Normalizing before scaling makes the splayed outer toes as long as the middle
                // one, 5 r1. The 0.55 turns them about 29 degrees to each side.
                const pl::Vec3 toe =
                    pl::Vec3{static_cast<float>(t) * 0.55f, 0, 1}.normalized() * (r1 * 5.0f);
                m.tube({{ankle, r1 * 0.7f, r1 * 0.7f},
                        {{ankle.x + toe.x, r1 * 0.3f, ankle.z + toe.z}, r1 * 0.35f, r1 * 0.35f}},
                       4, paint, 0.3f, 0.5f);
            }
            // The hind toe points backward at half the length of the front ones.
            m.tube({{ankle, r1 * 0.6f, r1 * 0.6f},
                    {{ankle.x, r1 * 0.3f, ankle.z - r1 * 2.5f}, r1 * 0.3f, r1 * 0.3f}},
                   4, paint, 0.3f, 0.5f);
            break;
        case Foot::Flipper:
            // The outline's first coordinate runs across the leg and its second forward, so the
            // plate lies flat and extends 3.8 r1 ahead of the ankle.
            m.slab({{-r1, 0},
                    {r1, 0},
                    {r1 * 1.4f, r1 * 3.2f},
                    {0, r1 * 3.8f},
                    {-r1 * 1.4f, r1 * 3.2f}},
                   {ankle.x, r1 * 0.2f, ankle.z}, {1, 0, 0}, {0, 0, 1}, r1 * 0.35f, paint);
            break;
        case Foot::None:
            break;
    }
    CreaturePart& part = p.at(i);
    // The leg drops straight to y = 0, so the hip's height is its full length.
    part.reach = hip.y;
    // The sign of the x axis is picked so that a positive turn carries the foot toward +z.
    // Animation can then use one sign for a forward step on every leg.
    part.hinge = orientHinge({1, 0, 0}, {0, -hip.y, 0}, {0, 0, 1});
    return i;
}

// Takes hip, knee and foot as given, in creature space; unlike addLeg it does not put the foot on
// the ground itself.
int addBentLeg(Plan& p, int parent, const std::string& name, pl::Vec3 hip, pl::Vec3 knee,
               pl::Vec3 foot, float radius, int side, int slot, const Paint& paint) {
    const int i = p.part(name, parent, hip, PartRole::Leg, side, slot);
    p.mesh(i).tube({{hip, radius, radius},
                    {knee, radius * 0.85f, radius * 0.85f},
                    {foot, radius * 0.45f, radius * 0.45f}},
                   5, paint, 0.5f, 0.5f);
    CreaturePart& part = p.at(i);
    const pl::Vec3 out = foot - hip;
    // The leg sweeps about the vertical, so only its horizontal extent counts. The floor of 0.05
    // keeps the reach above zero when the foot is right below the hip.
    part.reach = std::max(std::sqrt(out.x * out.x + out.z * out.z), 0.05f);
    // Height is dropped from the offset because a turn about y does not change it. Legs reaching
    // straight out to opposite sides get opposite axes, so a positive turn sweeps both forward.
    part.hinge = orientHinge({0, 1, 0}, {out.x, 0, out.z}, {0, 0, 1});
    return i;
}

// Matching is exact and case-sensitive. Any other text, the empty one included, gives None, and
// addEars then adds nothing.
EarKind earKind(const std::string& text) {
    if (text == "round") return EarKind::Round;
    if (text == "long") return EarKind::Long;
    if (text == "pointy") return EarKind::Pointy;
    return EarKind::None;
}

void addEars(Plan& p, int parent, EarKind kind, pl::Vec3 rightBase, float size, const Paint& outer,
             const Paint& inner) {
    // Leaves before any part is made, so an earless creature gets no empty ear parts.
    if (kind == EarKind::None) return;
    for (int side : {-1, 1}) {
        const pl::Vec3 base = side > 0 ? rightBase : mirrorX(rightBase);
        const int i = p.part(side < 0 ? "EarL" : "EarR", parent, base, PartRole::Ear, side);
        MeshBuilder& m = p.mesh(i);
        const float s = static_cast<float>(side);
        // Leans each ear about 24 degrees away from vertical, to its own side. `tilt` turns the
        // ellipsoids' long axis to match.
        const pl::Vec3 outward = pl::Vec3{s * 0.45f, 1, 0}.normalized();
        const pl::Quat tilt = pl::Quat::fromTo(pl::Vec3::up(), outward);
        switch (kind) {
            case EarKind::Round:
                // Starts at 0.55 - 0.62 = -0.07 sizes along `outward`, slightly inside the head,
                // so no gap shows at the base.
                m.ellipsoid(base + outward * (size * 0.55f),
                            {size * 0.62f, size * 0.62f, size * 0.24f}, 3, 8, outer, tilt);
                // The inner ear's front lies at 0.1 + 0.18 = 0.28 sizes, just past the outer's
                // 0.24, so its colour shows from the front only. The long ear does the same with
                // 0.24 against 0.2.
                m.ellipsoid(base + outward * (size * 0.58f) + pl::Vec3{0, 0, size * 0.1f},
                            {size * 0.4f, size * 0.4f, size * 0.18f}, 3, 6, inner, tilt);
                break;
            case EarKind::Long:
                m.ellipsoid(base + outward * (size * 1.3f),
                            {size * 0.42f, size * 1.4f, size * 0.2f}, 4, 7, outer, tilt);
                m.ellipsoid(base + outward * (size * 1.35f) + pl::Vec3{0, 0, size * 0.1f},
                            {size * 0.24f, size * 1.05f, size * 0.14f}, 3, 6, inner, tilt);
                break;
            case EarKind::Pointy: {
                const pl::Vec3 tip = base + outward * (size * 1.3f);
                m.tube({{base, size * 0.55f, size * 0.22f}, {tip, 0, 0}}, 4, outer, 0.2f, 0);
                // The inner cone's tip ends a quarter size below the outer one, which leaves a rim
                // of the outer paint around it.
                m.tube({{base + pl::Vec3{0, size * 0.1f, size * 0.12f}, size * 0.32f, size * 0.1f},
                        {tip + pl::Vec3{0, -size * 0.25f, size * 0.12f}, 0, 0}},
                       4, inner, 0.1f, 0);
                break;
            }
            case EarKind::None:
                break;
        }
        CreaturePart& part = p.at(i);
        part.reach = size;
        // A positive turn tips each ear outward, so left and right get opposite axes and one angle
        // moves the pair symmetrically.
        part.hinge = orientHinge({0, 0, 1}, outward, {s, 0, 0});
    }
}

std::vector<int> addChain(Plan& p, int parent, const std::string& name,
                          const std::vector<pl::Vec3>& path, float r0, float r1, PartRole role,
                          int sides, const Paint& paint, pl::Vec3 hinge, float squash) {
    std::vector<int> out;
    // N points make N - 1 links. Fewer than two points add no part and return an empty list, so
    // check before taking its last element.
    const std::size_t links = path.size() < 2 ? 0 : path.size() - 1;
    int up = parent;
    for (std::size_t k = 0; k < links; ++k) {
        // Each link ends with the radius the next one starts with, so the joints meet without a
        // step. Four links from 0.4 to 0.2 go 0.4 to 0.35, then 0.35 to 0.3, and so on.
        const float t0 = static_cast<float>(k) / static_cast<float>(links);
        const float t1 = static_cast<float>(k + 1) / static_cast<float>(links);
        const float ra = r0 + (r1 - r0) * t0, rb = r0 + (r1 - r0) * t1;
        // Names count from 1 but slots from 0: the first link of "Tail" is "Tail1" with slot 0.
        const int i =
            p.part(name + std::to_string(k + 1), up, path[k], role, 0, static_cast<int>(k));
        const bool last = k + 1 == links;
        const pl::Vec3 a = path[k], b = path[k + 1];
        p.mesh(i).tube({{a, ra, ra * squash},
                        {(a + b) * 0.5f, (ra + rb) * 0.5f, (ra + rb) * 0.5f * squash},
                        {b, rb, rb * squash}},
                       sides, paint, k == 0 ? 0.4f : 0.7f, last ? 0.6f : 0.7f);
        CreaturePart& part = p.at(i);
        part.reach = distance(a, b);
        // Stored as given, without orientHinge, so the caller decides which way a positive turn
        // bends the chain.
        part.hinge = hinge;
        out.push_back(i);
        // The next link hangs on this one, so turning a link carries all the later ones with it.
        up = i;
    }
    return out;
}

int addFin(Plan& p, int parent, const std::string& name, pl::Vec3 pivot,
           const std::vector<pl::Vec2>& outline, pl::Vec3 u, pl::Vec3 v, float thickness,
           PartRole role, int side, pl::Vec3 hinge, const Paint& paint) {
    const int i = p.part(name, parent, pivot, role, side);
    p.mesh(i).slab(outline, pivot, u, v, thickness, paint);
    // The reach is the outline point farthest from the pivot: a corner at (3, 4) gives 5, an empty
    // outline 0. This equals the distance in space as long as `u` and `v` are perpendicular unit
    // vectors.
    float span = 0;
    for (const pl::Vec2& q : outline)
        span = std::max(span, q.length());
    CreaturePart& part = p.at(i);
    part.reach = span;
    part.hinge = hinge;
    return i;
}

}  // namespace pellora::gen
