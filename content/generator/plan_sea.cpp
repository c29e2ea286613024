// Sea creatures without a fish's body: jellyfish, octopuses and squids, crabs and lobsters,
// starfish and turtles.

#include <algorithm>
#include <cmath>

#include "content/generator/body_plan.h"
#include "platform/math/scalar.h"

namespace pellora::gen {

namespace {

// Shapes sea animals by filling a Plan with parts, meshes and hinges, all scaled from the
// measurements in p.body. Each builder sets a motion style, marks the body box and creates a root
// part with parent -1; heads, limbs and extras then hang from indices returned by earlier calls.
// Limbs set out in a ring around the upright axis use one direction twice, from radial() to place
// them and through liftHinge() to choose their axis. Feature names switch between variants within
// a builder, such as squid or octopus and crab or lobster.
constexpr pl::Color kDark{0.08f, 0.05f, 0.07f, 1};

// Angle 0 points to +z, the front, and a quarter turn points to +x. The result is level and has
// unit length, so callers can multiply it by a radius directly.
pl::Vec3 radial(float angle) {
    return {std::sin(angle), 0, std::cos(angle)};
}

// The axis across `dir` (level) whose positive turn lifts a part pointing along `dir`.
pl::Vec3 liftHinge(pl::Vec3 dir) {
    // Dropping y leaves no direction when dir is vertical, and a cross product with a zero vector
    // gives no axis. Forward then stands in, in both places below, so that the axis and the
    // direction it is checked against agree.
    const pl::Vec3 flat = pl::Vec3{dir.x, 0, dir.z}.normalized();
    const pl::Vec3 axis =
        cross(pl::Vec3::up(), flat.lengthSquared() > 0 ? flat : pl::Vec3::forward());
    return orientHinge(axis, flat.lengthSquared() > 0 ? flat : pl::Vec3::forward(), pl::Vec3::up());
}

// A claw on an arm: the arm reaches from `shoulder` to `wrist`, the pincer opens forward.
int addClaw(Plan& p, int parent, const char* name, pl::Vec3 shoulder, pl::Vec3 wrist, float size,
            int side) {
    const int i = p.part(name, parent, shoulder, PartRole::Arm, side);
    MeshBuilder& m = p.mesh(i);
    m.tube({{shoulder, size * 0.28f, size * 0.28f}, {wrist, size * 0.34f, size * 0.34f}}, 5,
           Paint::skin(), 0.4f, 0.4f);
    // The palm's centre is 0.45 size ahead of the wrist and its half length is 0.7, so it swallows
    // the end of the arm by 0.25 size.
    const pl::Vec3 palm = wrist + pl::Vec3{0, 0, size * 0.45f};
    m.ellipsoid(palm, {size * 0.55f, size * 0.42f, size * 0.7f}, 4, 7, Paint::skin());
    // Both fingers start inside the palm and taper to a point. Multiplying x by side mirrors the
    // claw. For a size of 1 the upper tip ends 1.75 ahead of the wrist and the lower one 1.55,
    // with a gap of 0.42 in height between them.
    const pl::Vec3 f0 =
        palm + pl::Vec3{static_cast<float>(side) * size * 0.2f, size * 0.12f, size * 0.55f};
    m.tube({{f0, size * 0.25f, size * 0.18f},
            {f0 + pl::Vec3{-static_cast<float>(side) * size * 0.12f, size * 0.1f, size * 0.75f}, 0,
             0}},
           5, Paint::skin(), 0.3f, 0);
    const pl::Vec3 f1 =
        palm + pl::Vec3{-static_cast<float>(side) * size * 0.15f, -size * 0.15f, size * 0.5f};
    m.tube({{f1, size * 0.2f, size * 0.15f},
            {f1 + pl::Vec3{static_cast<float>(side) * size * 0.05f, -size * 0.05f, size * 0.6f}, 0,
             0}},
           5, Paint::skin(1.1f), 0.3f, 0);
    CreaturePart& c = p.at(i);
    // The reach is measured to the palm, not to the finger tips. The hinge starts from the
    // sideways axis and is turned so that a positive angle raises the arm, which lets left and
    // right claws share the same sign.
    c.reach = distance(shoulder, palm);
    c.hinge = orientHinge({1, 0, 0}, wrist - shoulder, {0, 1, 0});
    return i;
}

}  // namespace

void buildJelly(Plan& p) {
    const CreatureBody& b = p.body;
    p.bp.style = MotionStyle::Jelly;
    const bool box = p.has("box bell");
    // The smaller of length and width sets the radius, so the bell stays round, or square for a
    // box bell, on an uneven footprint. The bell takes the top 0.38 of the height and leaves 0.62
    // below the rim for threads and arms.
    const float H = b.height, R = std::min(b.length, b.width) * 0.45f;
    const float bellH = H * 0.38f, top = H, rim = H - bellH;
    p.setBodyBox({0, top - bellH * 0.5f, 0}, {R, bellH * 0.5f, R}, {0, -1, 0}, {0, 1, 0});
    // These lines overwrite the alpha in the plan's own palette, so any value it held before is
    // lost.
    p.skin.colors.primary.a = 0.78f;
    p.skin.colors.secondary.a = 0.85f;
    const int bell = p.part("Body", -1, {0, rim + bellH * 0.4f, 0}, PartRole::Body);
    const int sides = box ? 4 : 10;
    const float k = box ? 1.3f : 1.0f;  // a square's corners reach as far as the round bell
    p.mesh(bell).tube({{{0, top, 0}, 0, 0},
                       {{0, top - bellH * 0.15f, 0}, R * 0.55f * k, R * 0.55f * k},
                       {{0, top - bellH * 0.45f, 0}, R * 0.9f * k, R * 0.9f * k},
                       {{0, top - bellH * 0.8f, 0}, R * k, R * k},
                       {{0, rim, 0}, R * 0.93f * k, R * 0.93f * k}},
                      sides, Paint::skin(), 0, -0.3f);
    p.at(bell).translucent = true;
    p.at(bell).hinge = {0, 1, 0};
    // What glows inside the bell.
    const int core = p.part("Core", bell, {0, rim + bellH * 0.4f, 0}, PartRole::Extra);
    for (int q = 0; q < 4; ++q) {
        // The 0.785 turns the four blobs by an eighth of a circle, so they sit between the axes.
        // Neighbouring centres are 0.28 * 1.414 = 0.396 R apart and the blobs are 0.36 R wide, so
        // they stay separate.
        const pl::Vec3 d = radial(1.5707963f * static_cast<float>(q) + 0.785f);
        p.mesh(core).ellipsoid(pl::Vec3{0, rim + bellH * 0.42f, 0} + d * (R * 0.28f),
                               {R * 0.18f, bellH * 0.14f, R * 0.18f}, 3, 6, Paint::accent(1.1f));
    }
    // The eye centres sit on the skin of the round bell: 0.36 and 0.86 R give a distance of 0.932
    // R from the axis, and the bell's radius at that height is about 0.929 R.
    addEyes(p, bell, {R * 0.36f * k, rim + bellH * 0.45f, R * 0.86f * k}, R * 0.2f,
            {0.3f, 0.05f, 1});
    // Threads from the rim and frilly arms from the middle.
    const float hang = rim * 0.92f;
    const int threads = box ? 8 : 10;
    for (int t = 0; t < threads; ++t) {
        // The half step keeps a thread from lying straight ahead: with ten of them the first is at
        // 18 degrees and the last at 342, one on either side of the front.
        const float a = (static_cast<float>(t) + 0.5f) / static_cast<float>(threads) * 6.2831853f;
        const pl::Vec3 d = radial(a);
        const pl::Vec3 root = pl::Vec3{0, rim + bellH * 0.05f, 0} + d * (R * 0.82f);
        const std::vector<pl::Vec3> path = {root,
                                            root + d * (R * 0.08f) + pl::Vec3{0, -hang * 0.35f, 0},
                                            root + d * (R * 0.02f) + pl::Vec3{0, -hang * 0.7f, 0},
                                            root + d * (R * 0.1f) + pl::Vec3{0, -hang, 0}};
        addChain(p, bell, "Thread" + std::to_string(t + 1) + "_", path, R * 0.05f, R * 0.015f,
                 PartRole::Tentacle, 4, Paint::fin(1.1f), liftHinge(d));
    }
    for (int t = 0; t < 4; ++t) {
        const float a = 1.5707963f * static_cast<float>(t) + 0.4f;
        const pl::Vec3 d = radial(a);
        const pl::Vec3 root = pl::Vec3{0, rim + bellH * 0.1f, 0} + d * (R * 0.2f);
        // These arms start near the axis, at 0.2 R, and reach down 0.55 of hang. They are about
        // three times as thick as the threads and a little over half as long.
        addChain(p, bell, "Arm" + std::to_string(t + 1) + "_",
                 {root, root + d * (R * 0.15f) + pl::Vec3{0, -hang * 0.3f, 0},
                  root + d * (R * 0.05f) + pl::Vec3{0, -hang * 0.55f, 0}},
                 R * 0.16f, R * 0.07f, PartRole::Tentacle, 5, Paint::secondary(), liftHinge(d),
                 0.6f);
    }
}

void buildOctopus(Plan& p) {
    const CreatureBody& b = p.body;
    p.bp.style = MotionStyle::Octopus;
    const float L = b.length, H = b.height, W = b.width;
    // At least six arms are built even when b.legs is lower or zero, which also keeps the
    // divisions by arms valid.
    const int arms = std::max(b.legs, 6);
    if (p.has("mantle")) {
        // Squid and cuttlefish: a level body, the head at the front, the arms reaching ahead.
        const bool skirt = p.has("skirt fin");
        const float cy = H * 0.55f, r = std::min(W, H) * 0.42f;
        p.setBodyBox({0, cy, -L * 0.1f}, {r, r, L * 0.35f});
        // The head is centred at 0.2 L with a half length of 0.09 L, so it starts at 0.11 L and
        // overlaps the front of the body at 0.12 L.
        const pl::Vec3 front{0, cy, L * 0.12f}, back{0, cy, -L * 0.48f};
        const int body = p.part("Body", -1, {0, cy, -L * 0.1f}, PartRole::Body);
        if (skirt)
            p.mesh(body).ellipsoid({0, cy, -L * 0.14f}, {r, r * 0.8f, L * 0.32f}, 5, 9,
                                   Paint::skin());
        else
            p.mesh(body).tube({{front, r * 0.9f, r * 0.9f},
                               {{0, cy, -L * 0.1f}, r, r},
                               {{0, cy, -L * 0.3f}, r * 0.7f, r * 0.7f},
                               {back, 0, 0}},
                              8, Paint::skin(), 0.3f, 0);
        p.at(body).hinge = {0, 1, 0};
        for (int side : {-1, 1}) {
            const float sx = static_cast<float>(side);
            if (skirt) {
                // The skirt runs from 0.16 L to -0.46 L, nearly the whole length of the mantle, as
                // a low fringe. The other variant carries short, wide fins near the pointed rear
                // end instead.
                addFin(
                    p, body, side < 0 ? "FinL" : "FinR", {sx * r * 0.9f, cy, -L * 0.14f},
                    {{L * 0.3f, 0}, {L * 0.2f, r * 0.4f}, {-L * 0.25f, r * 0.45f}, {-L * 0.32f, 0}},
                    {0, 0, 1}, pl::Vec3{sx, -0.15f, 0}.normalized(), std::max(r * 0.06f, 0.03f),
                    PartRole::Fin, side, orientHinge({0, 0, 1}, {sx, 0, 0}, {0, 1, 0}));
            } else {
                // The root at 0.3 r is inside the body, whose radius has shrunk to about 0.39 r at
                // this point. Moving the fins further back would bring the roots out of the
                // tapering mantle.
                addFin(p, body, side < 0 ? "FinL" : "FinR", {sx * r * 0.3f, cy, -L * 0.38f},
                       {{L * 0.1f, 0}, {-L * 0.02f, r * 1.2f}, {-L * 0.12f, 0}}, {0, 0, 1},
                       {sx, 0, 0}, std::max(r * 0.08f, 0.03f), PartRole::Fin, side,
                       orientHinge({0, 0, 1}, {sx, 0, 0}, {0, 1, 0}));
            }
        }
        const pl::Vec3 hc{0, cy, L * 0.2f};
        const int head = p.part("Head", body, front, PartRole::Head);
        p.mesh(head).ellipsoid(hc, {r * 0.8f, r * 0.75f, L * 0.09f}, 4, 8, Paint::skin());
        p.at(head).hinge = {1, 0, 0};
        addEyes(p, head, {r * 0.62f, cy + r * 0.25f, hc.z}, std::max(b.head * 0.3f, r * 0.35f),
                {1, 0.2f, 0.5f});
        for (int k = 0; k < arms; ++k) {
            const float a = (static_cast<float>(k) + 0.5f) / static_cast<float>(arms) * 6.2831853f;
            const pl::Vec3 off{std::cos(a) * r * 0.45f, std::sin(a) * r * 0.4f, 0};
            // Long arms need a count of ten or more. With exactly ten, k = 2 and k = 7 fall at 90
            // and 270 degrees, the top and bottom of the ring, and reach 1.5 times as far as the
            // rest.
            const bool longArm = arms >= 10 && (k == 2 || k == 7);
            const float reach = L * (skirt ? 0.18f : 0.3f) * (longArm ? 1.5f : 1.0f);
            const pl::Vec3 root = hc + off + pl::Vec3{0, 0, L * 0.06f};
            // The z share of r outweighs the others, so the arms point ahead. Part of the offset
            // spreads them apart, and the constant -0.1 r lets them droop a little.
            const pl::Vec3 dir = pl::Vec3{off.x * 0.5f, off.y * 0.3f - r * 0.1f, r}.normalized();
            addChain(p, head, "Arm" + std::to_string(k + 1) + "_",
                     {root, root + dir * (reach * 0.5f),
                      root + dir * reach + pl::Vec3{0, -reach * 0.1f, 0}},
                     r * 0.16f, r * 0.04f, PartRole::Tentacle, 4, Paint::skin(),
                     orientHinge({1, 0, 0}, dir, {0, 1, 0}));
        }
        // Leaving here matters, because the code below would add a second root named Body to the
        // same plan.
        return;
    }
    // An octopus: a big round head above, eight arms curling out over the ground.
    const pl::Vec3 mc{0, H * 0.64f, -L * 0.06f};
    // The upper ellipsoid spans about 0.3 H to 0.98 H and the head 0.19 H to 0.53 H before the
    // tilt, so the two overlap deeply and read as one mass.
    const pl::Vec3 mr{W * 0.26f, H * 0.34f, L * 0.27f};
    p.setBodyBox(mc, mr, {0, 0, 1}, {0, 1, 0});
    const int body = p.part("Body", -1, mc, PartRole::Body);
    p.mesh(body).ellipsoid(mc, mr, 6, 10, Paint::skin(), pl::Quat::euler(-12, 0, 0));
    p.at(body).hinge = {1, 0, 0};
    const pl::Vec3 hc{0, H * 0.36f, L * 0.04f};
    const int head = p.part("Head", body, hc, PartRole::Head);
    p.mesh(head).ellipsoid(hc, {W * 0.22f, H * 0.17f, L * 0.2f}, 4, 9, Paint::skin());
    p.at(head).hinge = {1, 0, 0};
    addEyes(p, head, {W * 0.1f, H * 0.42f, L * 0.19f}, std::max(b.head * 0.2f, H * 0.08f),
            {0.35f, 0.1f, 1});
    p.mesh(head).ellipsoid({0, H * 0.31f, L * 0.23f}, {W * 0.04f, H * 0.02f, L * 0.02f}, 2, 6,
                           Paint::fixed(kDark));
    for (int k = 0; k < arms; ++k) {
        const float a = (static_cast<float>(k) + 0.5f) / static_cast<float>(arms) * 6.2831853f;
        const pl::Vec3 d = radial(a);
        const pl::Vec3 root = pl::Vec3{0, H * 0.26f, 0} + d * (W * 0.12f);
        // The arm drops from 0.26 H inside the head to 0.04 H near the ground, then lifts its tip
        // to 0.12 H. The last point is 0.52 W from the centre, so the arms span slightly more than
        // the body's width.
        const std::vector<pl::Vec3> path = {root, pl::Vec3{0, H * 0.1f, 0} + d * (W * 0.3f),
                                            pl::Vec3{0, H * 0.04f, 0} + d * (W * 0.43f),
                                            pl::Vec3{0, H * 0.12f, 0} + d * (W * 0.52f)};
        const std::vector<int> chain =
            addChain(p, head, "Arm" + std::to_string(k + 1) + "_", path, W * 0.075f, W * 0.018f,
                     PartRole::Tentacle, 5, Paint::skin(), liftHinge(d));
        if (p.has("suckers") && !chain.empty())
            for (int s = 1; s <= 2; ++s) {
                // s = 1 and 2 give 0.35 and 0.7 of the way along the first stretch of the path.
                // Both suckers thus belong to chain[0] and move with it.
                const pl::Vec3 at = path[0] +
                                    (path[1] - path[0]) * (0.35f * static_cast<float>(s)) +
                                    pl::Vec3{0, -W * 0.05f, 0};
                p.mesh(chain[0]).ellipsoid(at, {W * 0.025f, W * 0.012f, W * 0.025f}, 2, 5,
                                           Paint::secondary());
            }
    }
}

void buildCrab(Plan& p) {
    const CreatureBody& b = p.body;
    p.bp.style = MotionStyle::Walker;
    const float L = b.length, H = b.height, W = b.width;
    const bool lobster = p.has("long body");
    const bool hermit = p.has("shell");
    const float cy = H * (lobster ? 0.4f : 0.45f);
    const pl::Vec3 r =
        lobster ? pl::Vec3{W * 0.2f, H * 0.2f, L * 0.17f} : pl::Vec3{W * 0.3f, H * 0.2f, L * 0.2f};
    const pl::Vec3 c{0, cy, lobster ? L * 0.05f : 0};
    p.setBodyBox(c, r);
    const int body = p.part("Body", -1, c, PartRole::Body);
    p.mesh(body).ellipsoid(c, r, 5, 10, Paint::skin());
    p.at(body).hinge = {0, 1, 0};
    // Head with eyes on stalks.
    const pl::Vec3 hc = c + pl::Vec3{0, 0, r.z * 0.75f};
    const int head = p.part("Head", body, hc, PartRole::Head);
    p.mesh(head).ellipsoid(hc, {r.x * 0.45f, r.y * 0.55f, r.z * 0.35f}, 3, 7, Paint::skin(1.05f));
    p.at(head).hinge = {1, 0, 0};
    const float eyeR = std::max(b.head * 0.18f, H * 0.07f);
    for (int side : {-1, 1}) {
        const float sx = static_cast<float>(side);
        const pl::Vec3 base = hc + pl::Vec3{sx * r.x * 0.22f, r.y * 0.3f, 0};
        const pl::Vec3 tip = base + pl::Vec3{sx * r.x * 0.08f, H * 0.28f, r.z * 0.05f};
        p.mesh(head).tube({{base, eyeR * 0.3f, eyeR * 0.3f}, {tip, eyeR * 0.25f, eyeR * 0.25f}}, 4,
                          Paint::skin(), 0.2f, 0.2f);
        // The eyes are added one by one, as each sits on its own stalk. The centre is half a
        // radius above the stalk's tip, which hides the open end inside the eye.
        addEye(p, head, side < 0 ? "EyeL" : "EyeR", tip + pl::Vec3{0, eyeR * 0.5f, 0}, eyeR,
               {sx * 0.3f, 0.1f, 1}, side);
    }
    p.mesh(head).ellipsoid(hc + pl::Vec3{0, -r.y * 0.2f, r.z * 0.3f},
                           {r.x * 0.18f, r.y * 0.06f, r.z * 0.05f}, 2, 6, Paint::fixed(kDark));
    // Eight bent legs, four a side; front ones reach forward, back ones back.
    const int pairs = std::max(b.legs / 2, 1);
    for (int k = 0; k < pairs; ++k) {
        // f runs from 0 at the front pair to 1 at the back. A single pair is handled apart, since
        // pairs - 1 would make this 0 / 0. With four pairs, spread comes to 0.09, 0.03, -0.03 and
        // -0.09 L.
        const float f = pairs == 1 ? 0 : static_cast<float>(k) / static_cast<float>(pairs - 1);
        const float z = c.z + r.z * (0.45f - 0.9f * f);
        const float spread = (0.5f - f) * L * 0.18f;
        for (int side : {-1, 1}) {
            const float sx = static_cast<float>(side);
            const pl::Vec3 hip{sx * r.x * 0.8f, cy - r.y * 0.2f, z};
            // The knee rises above the hip and stands outside the body, so the leg arches over
            // before coming down. It takes 0.4 of the spread and the foot takes all of it, which
            // fans the legs out gradually.
            const pl::Vec3 knee{sx * (r.x + W * 0.14f), cy + r.y * 0.7f, z + spread * 0.4f};
            const pl::Vec3 foot{sx * W * (lobster ? 0.42f : 0.5f), 0.02f, z + spread};
            addBentLeg(p, body, std::string("Leg") + std::to_string(k + 1) + (side < 0 ? "L" : "R"),
                       hip, knee, foot, W * (lobster ? 0.025f : 0.035f), side, k,
                       Paint::skin(0.95f));
        }
    }
    // The claws.
    const float claw = (p.has("big claws") ? 0.2f : 0.13f) * std::max(W, L * 0.6f);
    for (int side : {-1, 1}) {
        const float sx = static_cast<float>(side);
        const pl::Vec3 shoulder{sx * r.x * 0.6f, cy, c.z + r.z * 0.7f};
        const pl::Vec3 wrist{sx * (r.x * 0.9f + claw * 0.4f), cy + claw * 0.35f,
                             c.z + r.z + claw * 0.6f};
        addClaw(p, body, side < 0 ? "ClawL" : "ClawR", shoulder, wrist, claw, side);
    }
    if (lobster) {
        // A segmented tail ending in a fan, and long feelers.
        std::vector<pl::Vec3> path;
        // Five points step back by 0.1 L and down by 0.03 H. Starting at 0.8 r.z, inside the body,
        // the tail leaves no gap and ends at about -0.486 L, just within the creature's length.
        for (int k = 0; k <= 4; ++k)
            path.push_back({0, cy - H * 0.03f * static_cast<float>(k),
                            c.z - r.z * 0.8f - L * 0.1f * static_cast<float>(k)});
        const std::vector<int> tail = addChain(p, body, "Tail", path, r.x * 0.75f, r.x * 0.45f,
                                               PartRole::Tail, 6, Paint::skin(), {1, 0, 0}, 0.7f);
        // The outline uses x and z, so the fan lies level, and its sideways axis matches the
        // tail's: both beat up and down. back() needs a chain with at least one link.
        addFin(p, tail.back(), "TailFin", path.back(),
               {{r.x * 0.3f, 0},
                {r.x * 0.9f, -L * 0.1f},
                {0, -L * 0.13f},
                {-r.x * 0.9f, -L * 0.1f},
                {-r.x * 0.3f, 0}},
               {1, 0, 0}, {0, 0, 1}, std::max(H * 0.04f, 0.03f), PartRole::TailFin, 0, {1, 0, 0},
               Paint::skin());
    }
    if (lobster || p.has("antennae"))
        for (int side : {-1, 1}) {
            const float sx = static_cast<float>(side);
            const pl::Vec3 root = hc + pl::Vec3{sx * r.x * 0.3f, r.y * 0.1f, r.z * 0.3f};
            const int ant =
                p.part(side < 0 ? "AntennaL" : "AntennaR", head, root, PartRole::Extra, side);
            const float rr = std::max(H * 0.02f, 0.02f);
            p.mesh(ant).tube(
                {{root, rr, rr},
                 {root + pl::Vec3{sx * W * 0.2f, H * 0.4f, L * 0.3f}, rr * 0.7f, rr * 0.7f},
                 {root + pl::Vec3{sx * W * 0.45f, H * 0.3f, L * 0.45f}, 0, 0}},
                3, Paint::skin(1.1f), 0.2f, 0);
            p.at(ant).hinge = {0, 1, 0};
            p.at(ant).sway = 8;
        }
    if (hermit) {
        // A borrowed spiral shell on the back.
        const int shell = p.part("Shell", body, c + pl::Vec3{0, r.y, -r.z * 0.5f}, PartRole::Extra);
        for (int k = 0; k < 4; ++k) {
            // The blobs shrink to 1, 0.78, 0.56 and 0.34 while climbing 0.2 H a step and turning
            // by 1.9 radians, which makes the spiral. The scale would turn negative at k = 5, so
            // the loop can't simply be made longer.
            const float s = 1.0f - 0.22f * static_cast<float>(k);
            const float a = 1.9f * static_cast<float>(k);
            const pl::Vec3 at = c + pl::Vec3{std::sin(a) * W * 0.05f,
                                             r.y + H * (0.22f + 0.2f * static_cast<float>(k)),
                                             -r.z * 0.4f - std::cos(a) * L * 0.05f};
            p.mesh(shell).ellipsoid(at, {W * 0.3f * s, H * 0.26f * s, L * 0.25f * s}, 4, 8,
                                    k % 2 == 0 ? Paint::secondary() : Paint::accent(1.4f));
        }
    }
}

void buildStarfish(Plan& p) {
    const CreatureBody& b = p.body;
    p.bp.style = MotionStyle::Starfish;
    const float R = std::min(b.length, b.width) * 0.5f, H = b.height;
    const pl::Vec3 c{0, H * 0.45f, 0};
    p.setBodyBox(c, {R, H * 0.5f, R});
    const int body = p.part("Body", -1, c, PartRole::Body);
    p.mesh(body).ellipsoid(c, {R * 0.3f, H * 0.5f, R * 0.3f}, 4, 10, Paint::skin());
    p.at(body).hinge = {0, 1, 0};
    const int arms = std::max(b.legs, 5);
    for (int k = 0; k < arms; ++k) {
        const float a = static_cast<float>(k) / static_cast<float>(arms) * 6.2831853f;
        const pl::Vec3 d = radial(a);
        const pl::Vec3 root = c + d * (R * 0.2f);
        // Arms within 0.1 of the centre line count as side 0, which also absorbs rounding in the
        // sine. Five arms have x shares of 0, 0.95, 0.59, -0.59 and -0.95, giving sides 0, 1, 1,
        // -1 and -1.
        const int arm = p.part("Arm" + std::to_string(k + 1), body, root, PartRole::Leg,
                               d.x < -0.1f  ? -1
                               : d.x > 0.1f ? 1
                                            : 0,
                               k);
        p.mesh(arm).tube({{root, R * 0.2f, H * 0.42f},
                          {c + d * (R * 0.6f) + pl::Vec3{0, -H * 0.1f, 0}, R * 0.11f, H * 0.3f},
                          {c + d * R + pl::Vec3{0, -H * 0.15f, 0}, 0, 0}},
                         6, Paint::skin(), 0.3f, 0);
        CreaturePart& part = p.at(arm);
        // The arm pivots at 0.2 R, inside the central disc of 0.3 R, and ends at R, so 0.8 R is
        // its level length from joint to tip.
        part.reach = R * 0.8f;
        part.hinge = liftHinge(d);
    }
    addEyes(p, body, {R * 0.12f, c.y + H * 0.42f, R * 0.14f}, std::max(R * 0.1f, H * 0.25f),
            {0.3f, 1.2f, 0.8f});
    p.mesh(body).ellipsoid({0, c.y + H * 0.45f, R * 0.26f}, {R * 0.06f, H * 0.06f, R * 0.02f}, 2, 5,
                           Paint::fixed(kDark));
}

void buildTurtle(Plan& p) {
    const CreatureBody& b = p.body;
    p.bp.style = MotionStyle::Turtle;
    const float L = b.length, H = b.height, W = b.width;
    const bool flippers = p.hasAny({"flippers", "long flippers"});
    const float lift = flippers ? H * 0.25f : H * 0.3f;  // the shell's rim above the ground
    // The top of the shell comes to 0.25 + 0.55 = 0.8 H with flippers and 0.3 + 0.62 = 0.92 H on
    // legs, which leaves a swimmer lower and flatter.
    const float dome = H * (flippers ? 0.55f : 0.62f);
    const float rx = W * (flippers ? 0.36f : 0.4f), rz = L * 0.36f;
    const pl::Vec3 c{0, lift + dome * 0.4f, -L * 0.04f};
    p.setBodyBox(c, {rx, dome * 0.5f, rz});
    const int body = p.part("Body", -1, c, PartRole::Body);
    const float top = lift + dome;
    // k scales both half axes together, so the rings share one oval outline. The list starts at a
    // point, is widest at 0.85 of the way down and draws in slightly at the rim.
    auto ring = [&](float y, float k) { return Ring{{0, y, c.z}, rx * k, rz * k}; };
    p.mesh(body).tube({ring(top, 0), ring(top - dome * 0.2f, 0.62f), ring(top - dome * 0.5f, 0.9f),
                       ring(top - dome * 0.85f, 1.0f), ring(lift, 0.97f)},
                      10, Paint::skin(), 0, -0.15f);
    // The belly plate under the shell.
    p.mesh(body).ellipsoid({0, lift, c.z}, {rx * 0.92f, H * 0.08f, rz * 0.92f}, 3, 10,
                           Paint::secondary(0.95f));
    p.at(body).hinge = {0, 1, 0};
    if (p.has("ridged shell"))
        for (int k = -2; k <= 2; ++k) {
            const float x = static_cast<float>(k) * rx * 0.3f;
            std::vector<Ring> ridge;
            for (int s = 0; s <= 4; ++s) {
                const float z = -rz * 0.8f + rz * 1.6f * static_cast<float>(s) / 4;
                // q gives the squared height of a half ellipsoid above this spot. At the corners,
                // x = 0.6 rx and z = 0.8 rz, it is 1 - 0.36 - 0.64 = 0, and rounding could push it
                // below zero, where sqrt yields NaN. The floor of 0.02 prevents that, and the
                // factor 1.01 lifts the ridge just off the dome.
                const float q = 1 - (x / rx) * (x / rx) - (z / rz) * (z / rz);
                ridge.push_back({{x, lift + dome * std::sqrt(std::max(q, 0.02f)) * 1.01f, c.z + z},
                                 rx * 0.04f,
                                 rx * 0.04f});
            }
            p.mesh(body).tube(ridge, 4, Paint::accent(), 0.5f, 0.5f);
        }
    // Head on a short neck.
    const float hr = std::max(b.head * 0.5f, H * 0.18f);
    const pl::Vec3 neck{0, lift + H * 0.05f, c.z + rz * 0.85f};
    // The skull's centre is 0.9 hr beyond the shell's front, so its back just tucks under the
    // edge. Walkers hold it higher than swimmers, at 0.9 hr above the rim level against 0.5.
    const pl::Vec3 hc{0, lift + hr * (flippers ? 0.5f : 0.9f), c.z + rz + hr * 0.9f};
    const int head = p.part("Head", body, neck, PartRole::Head);
    p.mesh(head).tube(
        {{neck, hr * 0.6f, hr * 0.55f}, {hc + pl::Vec3{0, 0, -hr * 0.5f}, hr * 0.55f, hr * 0.55f}},
        7, Paint::secondary(0.9f), 0.3f, 0);
    p.mesh(head).ellipsoid(hc, {hr * 0.85f, hr * 0.8f, hr}, 4, 8, Paint::secondary(0.9f));
    p.mesh(head).cone(hc + pl::Vec3{0, -hr * 0.25f, hr * 0.8f},
                      hc + pl::Vec3{0, -hr * 0.45f, hr * 1.15f}, hr * 0.25f, 4, Paint::accent());
    p.at(head).hinge = {1, 0, 0};
    addEyes(p, head, {hr * 0.55f, hc.y + hr * 0.28f, hc.z + hr * 0.5f}, hr * 0.4f, {0.7f, 0.2f, 1});
    if (flippers) {
        const float fl = W * (p.has("long flippers") ? 0.5f : 0.36f);
        for (int side : {-1, 1})
            for (int k = 0; k < 2; ++k) {
                const float sx = static_cast<float>(side);
                // The rear pair is 0.45 the size of the front one. Its direction below also leans
                // further back, -0.6 against -0.35, so the hind flippers trail.
                const float size = k == 0 ? fl : fl * 0.45f;
                const pl::Vec3 root{sx * rx * 0.85f, lift + H * 0.04f,
                                    c.z + (k == 0 ? rz * 0.5f : -rz * 0.7f)};
                const pl::Vec3 v = pl::Vec3{sx, -0.1f, k == 0 ? -0.35f : -0.6f}.normalized();
                const int f = addFin(
                    p, body,
                    std::string(k == 0 ? "Flipper" : "BackFlipper") + (side < 0 ? "L" : "R"), root,
                    {{-size * 0.15f, 0},
                     {size * 0.12f, size * 0.45f},
                     {size * 0.05f, size},
                     {-size * 0.2f, size * 0.75f},
                     {-size * 0.3f, size * 0.1f}},
                    {0, 0, 1}, v, std::max(H * 0.05f, 0.04f), PartRole::Fin, side, liftHinge(v),
                    Paint::secondary(0.9f));
                // The slot is set afterwards through the returned index, and it tells the front
                // pair, 0, from the back pair, 1.
                p.at(f).slot = k;
            }
    } else {
        const float legR = std::max(W * 0.08f, H * 0.1f);
        int slot = 0;
        // The outer loop goes front to back and slot advances once per pair, so both legs of a
        // pair share a slot. The names depend on this order: slot 0 becomes LegF and slot 1 LegB.
        for (float z : {rz * 0.55f, -rz * 0.55f}) {
            for (int side : {-1, 1}) {
                const pl::Vec3 hip{static_cast<float>(side) * rx * 0.7f, lift + H * 0.05f, c.z + z};
                addLeg(p, body, std::string(slot == 0 ? "LegF" : "LegB") + (side < 0 ? "L" : "R"),
                       hip, legR, legR * 1.1f, Foot::Column, side, slot, Paint::secondary(0.85f));
            }
            ++slot;
        }
    }
    const pl::Vec3 tailRoot{0, lift + H * 0.05f, c.z - rz * 0.9f};
    const int tail = p.part("Tail1", body, tailRoot, PartRole::Tail);
    p.mesh(tail).cone(tailRoot, tailRoot + pl::Vec3{0, -H * 0.03f, -L * 0.1f}, H * 0.08f, 5,
                      Paint::secondary(0.9f));
    p.at(tail).hinge = {0, 1, 0};
}

}  // namespace pellora::gen
