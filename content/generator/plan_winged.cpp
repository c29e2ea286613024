// Birds (and the bat), insects and the spider.

#include <algorithm>
#include <cmath>

#include "content/generator/body_plan.h"
#include "platform/math/scalar.h"

namespace pellora::gen {

namespace {

// Builds the body plans of birds, bats, insects and spiders out of simple solids and flat fins.
// Each of the three builders turns the body's length, height, width and head size into a few
// centres and radii, with named traits such as "flippers" choosing the proportions, then hangs the
// other parts on the body. Plan::part hands back an index that serves as parent for later parts
// and as the key to the part's mesh and joint settings, so a parent has to be made before its
// children. Here z points forward, y up, and side -1 is left, 1 right.
constexpr pl::Color kDark{0.08f, 0.06f, 0.08f, 1};
// The alpha of 0.45 goes together with the translucent flag that buildInsect sets on the clear
// wings.
constexpr pl::Color kWingGlass{0.92f, 0.97f, 1.0f, 0.45f};
constexpr pl::Color kFang{0.97f, 0.96f, 0.9f, 1};

// A wing folded against the side: hangs from `shoulder` along `back` and `down`.
int addFoldedWing(Plan& p, int parent, const char* name, pl::Vec3 shoulder, float length,
                  float width, int side, bool membrane, float spread, const Paint& paint) {
    // Returns the wing's part index. `length` runs back and `width` runs down, so a long hanging
    // flipper is asked for with the larger number in `width`. The hanging direction leans 0.3
    // outward for each 1 down, mirrored by sx, so the lower edge stands off the body.
    const float sx = static_cast<float>(side);
    const pl::Vec3 down = pl::Vec3{sx * 0.3f, -1, 0}.normalized();
    std::vector<pl::Vec2> o;  // x back along the body, y down the side
    if (membrane) {
        // From front to back the lower edge is 0.95, 0.55 and 1.1 of the width deep; the notch in
        // the middle gives the scalloped edge of a skin wing.
        o = {{-width * 0.1f, 0},
             {length * 0.35f, width * 0.2f},
             {length * 0.5f, width * 0.95f},
             {length * 0.7f, width * 0.55f},
             {length, width * 1.1f},
             {length * 0.85f, width * 0.2f},
             {length * 0.5f, -width * 0.05f}};
    } else {
        // The feathered outline is deepest near the front, at 0.85 of the width, and rises without
        // a notch to 0.35 at the rear tip.
        o = {{-width * 0.15f, 0},
             {length * 0.2f, width * 0.85f},
             {length * 0.6f, width * 0.75f},
             {length * 0.85f, width * 0.55f},
             {length, width * 0.35f},
             {length * 0.8f, width * 0.05f},
             {length * 0.35f, -width * 0.1f}};
    }
    // Swinging outward about z is an opposite turn on the two sides, so orientHinge is given the
    // outward direction with the sign of the side. The floor of 0.03 keeps a small wing from
    // getting too thin.
    const int w =
        addFin(p, parent, name, shoulder, o, {0, 0, -1}, down, std::max(width * 0.08f, 0.03f),
               PartRole::Wing, side, orientHinge({0, 0, 1}, down, {sx, 0, 0}), paint);
    p.at(w).spread = spread;
    return w;
}

}  // namespace

// The traits are read first because they settle the stance and the leg length, which give the body
// centre bc and its radii br. Head, wings, tail and legs are then placed from bc and br, so
// changing either moves all of them.
void buildBird(Plan& p) {
    const CreatureBody& b = p.body;
    p.bp.style = MotionStyle::Bird;
    const float L = b.length, H = b.height, W = b.width;
    const bool bat = p.has("leathery wings");
    const bool penguin = p.has("flippers");
    const bool flamingo = p.has("long legs");
    const bool owl = p.has("big eyes") || p.has("ear tufts");
    p.bp.upright = penguin || owl;
    // The first match wins, so long legs beat flippers when a body has both. With H = 10 a
    // flamingo gets legs of 4.8 and a plain bird 2.2.
    const float legLen = H * (flamingo  ? 0.48f
                              : penguin ? 0.06f
                              : bat     ? 0.12f
                              : owl     ? 0.12f
                                        : 0.22f);
    const float hr = b.head * (owl ? 0.7f : 0.55f);
    // The body: an egg, level for most birds, upright for penguins and owls.
    pl::Vec3 br, bc;
    if (p.bp.upright) {
        // The height left between legs and head sets the body's height. For an owl with H = 10 and
        // b.head = 4, hr is 2.8 and legLen 1.2, so br.y = (10 - 1.2 - 3.36) * 0.55, about 2.99.
        // The body then reaches up to about 7.0 while the head starts at 4.4, so the two overlap
        // without a gap.
        br = {W * 0.4f, (H - legLen - hr * (owl ? 1.2f : 1.7f)) * 0.55f,
              std::min(L * 0.4f, W * 0.42f)};
        bc = {0, legLen + br.y * 0.95f, 0};
        p.setBodyBox(bc, br, {0, 0, 1}, {0, 1, 0});
    } else {
        // For a bat the half width is also held to 0.3 of the length, so a large W does not fatten
        // the body: W = 10 and L = 4 give 1.2 instead of 4. For the others both arguments are the
        // same.
        br = {std::min(W * 0.4f, bat ? L * 0.3f : W * 0.4f),
              std::min(H * (flamingo ? 0.14f : 0.24f), W * 0.5f), L * (flamingo ? 0.28f : 0.32f)};
        // Using 0.9 of br.y rather than all of it sinks the belly a little below legLen, so the
        // legs meet it.
        bc = {0, legLen + br.y * 0.9f, -L * 0.05f};
        p.setBodyBox(bc, br);
    }
    const int body = p.part("Body", -1, bc, PartRole::Body);
    p.mesh(body).ellipsoid(bc, br, 5, 10, Paint::skin(),
                           pl::Quat::euler(p.bp.upright ? -6.0f : -12.0f, 0, 0));
    p.at(body).hinge = {1, 0, 0};
    // Head, on a neck for the long-necked.
    pl::Vec3 hc;
    int head;
    if (flamingo) {
        // The neck starts inside the front of the body and bends in an S. In units of br.z ahead
        // of bc, its points lie at 0.8, then 1.25, then back at 0.6, before it ends just behind
        // the head centre at 1.1.
        const pl::Vec3 base = bc + pl::Vec3{0, br.y * 0.5f, br.z * 0.8f};
        hc = {0, H - hr, bc.z + br.z * 1.1f};
        const pl::Vec3 s1 = base + pl::Vec3{0, (hc.y - base.y) * 0.35f, br.z * 0.45f};
        const pl::Vec3 s2 = base + pl::Vec3{0, (hc.y - base.y) * 0.7f, -br.z * 0.2f};
        const int neck = p.part("Neck", body, base, PartRole::Extra);
        const float nr = hr * 0.4f;
        p.mesh(neck).tube({{base, nr * 1.3f, nr * 1.3f},
                           {s1, nr, nr},
                           {s2, nr, nr},
                           {hc + pl::Vec3{0, -hr * 0.5f, -hr * 0.3f}, nr, nr}},
                          6, Paint::skin(), 0.3f, 0.3f);
        p.at(neck).hinge = {1, 0, 0};
        // The head pivots on the very point where the neck tube ends, so the joint stays closed
        // when the head turns. Keep the two offsets equal.
        head = p.part("Head", neck, hc + pl::Vec3{0, -hr * 0.5f, -hr * 0.3f}, PartRole::Head);
    } else if (p.bp.upright) {
        hc = {0, H - hr, bc.z + br.z * 0.15f};
        head = p.part("Head", body, hc + pl::Vec3{0, -hr * 0.7f, 0}, PartRole::Head);
    } else {
        // A level bird has no neck part. A short tube in the head's own mesh joins head and body,
        // and both its start and the pivot lie inside the body, so the joint stays hidden as the
        // head nods.
        hc = {0, H - hr, bc.z + br.z * 0.9f};
        head = p.part("Head", body, bc + pl::Vec3{0, br.y * 0.5f, br.z * 0.7f}, PartRole::Head);
        p.mesh(head).tube({{bc + pl::Vec3{0, br.y * 0.4f, br.z * 0.6f}, hr * 0.6f, hr * 0.6f},
                           {hc, hr * 0.5f, hr * 0.5f}},
                          7, Paint::skin(), 0, 0);
    }
    p.at(head).hinge = {1, 0, 0};
    MeshBuilder& hm = p.mesh(head);
    hm.ellipsoid(hc, {hr, hr, hr * 1.02f}, 5, 9, Paint::skin());
    // The beak.
    const pl::Vec3 bb = hc + pl::Vec3{0, -hr * 0.1f, hr * 0.8f};
    if (bat) {
        hm.ellipsoid(bb + pl::Vec3{0, -hr * 0.05f, 0}, {hr * 0.35f, hr * 0.3f, hr * 0.3f}, 3, 6,
                     Paint::skin(1.1f));
        hm.ellipsoid(bb + pl::Vec3{0, 0, hr * 0.25f}, {hr * 0.12f, hr * 0.08f, hr * 0.06f}, 2, 5,
                     Paint::accent());
        if (p.has("fangs"))
            for (int side : {-1, 1})
                hm.cone(
                    bb + pl::Vec3{static_cast<float>(side) * hr * 0.12f, -hr * 0.2f, hr * 0.2f},
                    bb + pl::Vec3{static_cast<float>(side) * hr * 0.12f, -hr * 0.42f, hr * 0.22f},
                    hr * 0.06f, 3, Paint::fixed(kFang));
    } else if (p.has("flat beak")) {
        hm.tube({{bb, hr * 0.45f, hr * 0.18f},
                 {bb + pl::Vec3{0, -hr * 0.08f, hr * 0.75f}, hr * 0.38f, hr * 0.1f}},
                6, Paint::accent(), 0, 0.5f);
    } else if (p.has("hooked beak")) {
        // The middle ring rises slightly and the last one drops to -0.35 of hr with radius 0,
        // which closes the tube in a downward point.
        hm.tube({{bb, hr * 0.32f, hr * 0.34f},
                 {bb + pl::Vec3{0, hr * 0.05f, hr * 0.45f}, hr * 0.18f, hr * 0.2f},
                 {bb + pl::Vec3{0, -hr * 0.35f, hr * 0.6f}, 0, 0}},
                5, Paint::accent(), 0, 0);
    } else if (flamingo) {
        hm.tube({{bb, hr * 0.25f, hr * 0.25f},
                 {bb + pl::Vec3{0, -hr * 0.05f, hr * 0.5f}, hr * 0.18f, hr * 0.18f},
                 {bb + pl::Vec3{0, -hr * 0.5f, hr * 0.7f}, 0, 0}},
                5, Paint::fixed({0.98f, 0.9f, 0.85f, 1}), 0, 0);
        // The coloured tip sits about four fifths of the way down the bill's last stretch. There
        // the tube has narrowed to about 0.04 of hr, so the blob of 0.12 covers it.
        hm.ellipsoid(bb + pl::Vec3{0, -hr * 0.4f, hr * 0.66f}, pl::Vec3::one() * (hr * 0.12f), 2, 5,
                     Paint::accent());
    } else {
        hm.cone(bb, bb + pl::Vec3{0, -hr * 0.12f, hr * (penguin ? 0.7f : 0.55f)}, hr * 0.26f, 5,
                Paint::accent());
    }
    if (p.has("comb")) {
        // The three lobes stand at 0.35, 0.05 and -0.25 of hr, front to back along the crown. The
        // lobe added after the loop hangs below the beak's root.
        for (int k = 0; k < 3; ++k)
            hm.ellipsoid(hc + pl::Vec3{0, hr * 0.95f, hr * (0.35f - 0.3f * static_cast<float>(k))},
                         {hr * 0.1f, hr * 0.28f, hr * 0.16f}, 3, 5, Paint::secondary());
        hm.ellipsoid(bb + pl::Vec3{0, -hr * 0.35f, 0}, {hr * 0.1f, hr * 0.22f, hr * 0.1f}, 3, 5,
                     Paint::secondary());
    }
    const float eyeR = hr * (owl ? 0.42f : 0.32f);
    addEyes(p, head,
            hc + (owl ? pl::Vec3{hr * 0.42f, hr * 0.1f, hr * 0.75f}
                      : pl::Vec3{hr * 0.55f, hr * 0.18f, hr * 0.6f}),
            eyeR, owl ? pl::Vec3{0.25f, 0, 1} : pl::Vec3{0.75f, 0.1f, 0.8f});
    // The discs share the eyes' offsets of 0.42 and 0.1 of hr, so move both together. They are set
    // 0.13 farther back and are wider, 0.5 against 0.42, which leaves a rim around the eye.
    if (owl)
        for (int side : {-1, 1})
            hm.ellipsoid(
                hc + pl::Vec3{static_cast<float>(side) * hr * 0.42f, hr * 0.1f, hr * 0.62f},
                {hr * 0.5f, hr * 0.5f, hr * 0.25f}, 3, 8, Paint::secondary());
    const EarKind ek = earKind(b.ears);
    if (ek != EarKind::None)
        addEars(p, head, ek, hc + pl::Vec3{hr * 0.55f, hr * 0.65f, -hr * 0.1f},
                hr * (bat ? 0.6f : 0.4f), Paint::skin(),
                bat ? Paint::accent() : Paint::skin(0.85f));
    // Wings folded along the sides.
    const int wings = std::max(b.wings, 2);
    for (int side : {-1, 1}) {
        const float sx = static_cast<float>(side);
        // The root lies close to the body's surface, and higher up on an upright bird, so the
        // flipper has room to hang.
        const pl::Vec3 shoulder =
            bc + pl::Vec3{sx * br.x * 0.85f, br.y * (p.bp.upright ? 0.55f : 0.4f),
                          br.z * (p.bp.upright ? 0.1f : 0.3f)};
        if (penguin) {
            // A flipper is 0.9 of br.y down but only 0.5 back, while the wings below are sized
            // mainly along the body. It also gets a spread of 35 where a folded wing has 88.
            addFoldedWing(p, body, side < 0 ? "WingL" : "WingR", shoulder, br.y * 0.5f, br.y * 0.9f,
                          side, false, 35, Paint::primary());
        } else {
            const float len = bat ? W * 0.32f : L * 0.5f, wid = bat ? br.y * 1.4f : br.y * 1.1f;
            addFoldedWing(p, body, side < 0 ? "WingL" : "WingR", shoulder, len, wid, side, bat, 88,
                          bat ? Paint::secondary() : Paint::fin(0.95f));
        }
    }
    (void)wings;
    // The tail feathers.
    if (b.tail != "none" && !bat) {
        const pl::Vec3 base = bc + pl::Vec3{0, br.y * (p.bp.upright ? -0.6f : 0.2f), -br.z * 0.85f};
        // Any tail word other than "long" or "none" gives the short, broad fan. With L = 10 that
        // is 2 long against 5.5.
        const float tl = L * (b.tail == "long" ? 0.55f : 0.2f),
                    tw = br.x * (b.tail == "long" ? 0.5f : 0.8f);
        // The flat beak trait also tips the tail up; other birds let it droop slightly.
        const pl::Vec3 back = pl::Vec3{0, p.has("flat beak") ? 0.45f : -0.15f, -1}.normalized();
        // The fan is symmetric about the midline, so a plain x hinge does and no side-dependent
        // one is needed.
        addFin(p, body, "Tail1", base,
               {{-tw * 0.4f, 0}, {-tw, tl * 0.9f}, {0, tl}, {tw, tl * 0.9f}, {tw * 0.4f, 0}},
               {1, 0, 0}, back, std::max(tw * 0.12f, 0.04f), PartRole::Tail, 0, {1, 0, 0},
               Paint::fin(0.9f));
    }
    // Thin legs with three toes.
    const Paint legPaint = bat ? Paint::skin(0.8f) : Paint::accent();
    // The hip is raised by lr above legLen, which buries the top of the leg in the belly. The
    // floor of 0.05 keeps tiny birds from standing on hairs.
    const float lr = std::max(W * (flamingo ? 0.035f : 0.05f), 0.05f);
    for (int side : {-1, 1})
        addLeg(p, body, side < 0 ? "LegL" : "LegR",
               {static_cast<float>(side) * br.x * 0.4f, legLen + lr, bc.z + br.z * 0.05f}, lr,
               lr * 0.8f, Foot::Bird, side, 0, legPaint);
}

// Thorax and abdomen share the body part; head, feelers, legs and wings are parts of their own.
// Big wings are tested before the shell wherever both matter to size or wings, so a body with both
// gets a butterfly's wings and girth.
void buildInsect(Plan& p) {
    const CreatureBody& b = p.body;
    p.bp.style = MotionStyle::Insect;
    const float L = b.length, H = b.height, W = b.width;
    const bool butterfly = p.has("big wings");
    const bool shell = p.has("shell");
    // Taking the smaller of W and L keeps a wide wingspan from thickening the body. W = 10 and L =
    // 6 give 0.6 for a butterfly, 2.16 with a shell and 1.56 otherwise.
    const float bw = std::min(W, L) * (butterfly ? 0.1f : shell ? 0.36f : 0.26f);
    const float cy = H * (shell ? 0.4f : 0.5f);
    const pl::Vec3 tc{0, cy, L * 0.05f};
    p.setBodyBox({0, cy, -L * 0.1f}, {bw, H * 0.35f, L * 0.45f});
    const int body = p.part("Body", -1, tc, PartRole::Body);
    MeshBuilder& bm = p.mesh(body);
    bm.ellipsoid(tc, {bw * 0.8f, bw * 0.8f, L * 0.13f}, 4, 7,
                 shell ? Paint::secondary() : Paint::skin());
    // The abdomen must overlap the thorax, which ends at -0.08 of L. A plain insect's abdomen runs
    // from -0.46 to 0.06, so the two join; check this when changing either radius.
    const pl::Vec3 ac{0, cy + (shell ? H * 0.05f : 0), -L * (butterfly ? 0.25f : 0.2f)};
    if (!shell)
        bm.ellipsoid(ac,
                     {bw * (butterfly ? 0.7f : 1.1f), bw * (butterfly ? 0.7f : 1.0f),
                      L * (butterfly ? 0.3f : 0.26f)},
                     5, 8, Paint::skin());
    else
        bm.ellipsoid(ac, {bw * 0.9f, H * 0.2f, L * 0.3f}, 4, 8, Paint::secondary());
    if (p.has("stinger"))
        bm.cone(ac + pl::Vec3{0, 0, -L * 0.25f}, ac + pl::Vec3{0, -H * 0.05f, -L * 0.42f},
                bw * 0.25f, 4, Paint::fixed(kDark));
    p.at(body).hinge = {0, 1, 0};
    // Head with big eyes and feelers.
    const float hr = std::max(b.head * 0.55f, bw * 0.9f);
    // The back of the head reaches 0.3 of hr behind the thorax's front end, which closes the neck.
    const pl::Vec3 hc{0, cy + hr * 0.1f, L * 0.18f + hr * 0.6f};
    const int head = p.part("Head", body, tc + pl::Vec3{0, 0, L * 0.12f}, PartRole::Head);
    p.mesh(head).ellipsoid(hc, {hr, hr * 0.95f, hr * 0.9f}, 4, 8,
                           shell ? Paint::secondary() : Paint::skin());
    p.at(head).hinge = {1, 0, 0};
    addEyes(p, head, hc + pl::Vec3{hr * 0.5f, hr * 0.25f, hr * 0.55f}, hr * 0.42f, {0.6f, 0.1f, 1});
    if (p.has("antennae"))
        for (int side : {-1, 1}) {
            const float sx = static_cast<float>(side);
            const pl::Vec3 root = hc + pl::Vec3{sx * hr * 0.3f, hr * 0.75f, hr * 0.3f};
            // Each feeler is a separate child of the head with its pivot at the root, so it can
            // sway by itself and still follow the head. The root lies inside the head.
            const int ant =
                p.part(side < 0 ? "AntennaL" : "AntennaR", head, root, PartRole::Extra, side);
            const float rr = std::max(hr * 0.07f, 0.02f);
            const pl::Vec3 tip = root + pl::Vec3{sx * hr * 0.6f, hr * 1.3f, hr * 0.7f};
            p.mesh(ant).tube({{root, rr, rr},
                              {root + pl::Vec3{sx * hr * 0.2f, hr * 0.8f, hr * 0.2f}, rr, rr},
                              {tip, rr * 0.8f, rr * 0.8f}},
                             3, Paint::fixed(kDark), 0.2f, 0.2f);
            p.mesh(ant).ellipsoid(tip, pl::Vec3::one() * (rr * 2.2f), 2, 5, Paint::fixed(kDark));
            p.at(ant).hinge = {1, 0, 0};
            p.at(ant).sway = 10;
            p.at(ant).slot = side > 0 ? 2 : 0;
        }
    // Six thin legs.
    for (int k = 0; k < std::max(b.legs / 2, 1); ++k) {
        const float z = tc.z + L * (0.06f - 0.07f * static_cast<float>(k));
        // Three pairs splay by 0.12, 0 and -0.12 of L: front feet forward, middle straight, hind
        // feet back. The straight pair is fixed at k = 1, so further pairs would reach ever
        // farther back.
        const float splay = (1.0f - static_cast<float>(k)) * L * 0.12f;
        for (int side : {-1, 1}) {
            const float sx = static_cast<float>(side);
            addBentLeg(
                p, body, std::string("Leg") + std::to_string(k + 1) + (side < 0 ? "L" : "R"),
                {sx * bw * 0.5f, cy - bw * 0.3f, z},
                {sx * (bw + W * (butterfly ? 0.06f : 0.15f)), cy + H * 0.1f, z + splay * 0.5f},
                {sx * (bw + W * (butterfly ? 0.1f : 0.25f)), 0.02f, z + splay},
                std::max(bw * 0.12f, 0.025f), side, k, Paint::fixed(kDark));
        }
    }
    // Wings.
    for (int side : {-1, 1}) {
        const float sx = static_cast<float>(side);
        if (butterfly) {
            // Two wings a side, folded up over the back; they open flat to fly.
            const pl::Vec3 up = pl::Vec3{sx * 0.12f, 1, 0}.normalized();
            const pl::Vec3 hinge = orientHinge({0, 0, 1}, up, {sx, 0, 0});
            // Each wing is nearly half of W, so the pair laid flat covers about the full width.
            // Outline x runs forward here, unlike in addFoldedWing where it runs back.
            const float span = W * 0.48f;
            const int fore = addFin(p, body, side < 0 ? "WingL" : "WingR",
                                    {sx * bw * 0.4f, cy + bw * 0.6f, tc.z},
                                    {{L * 0.12f, 0},
                                     {L * 0.55f, span * 0.85f},
                                     {L * 0.2f, span},
                                     {-L * 0.15f, span * 0.6f},
                                     {-L * 0.05f, 0}},
                                    {0, 0, 1}, up, std::max(span * 0.02f, 0.02f), PartRole::Wing,
                                    side, hinge, Paint::skin());
            const int hind = addFin(p, body, side < 0 ? "WingL2" : "WingR2",
                                    {sx * bw * 0.4f, cy + bw * 0.5f, tc.z - L * 0.08f},
                                    {{0, 0},
                                     {-L * 0.05f, span * 0.7f},
                                     {-L * 0.4f, span * 0.55f},
                                     {-L * 0.35f, span * 0.1f}},
                                    {0, 0, 1}, up, std::max(span * 0.02f, 0.02f), PartRole::Wing,
                                    side, hinge, Paint::skin(0.92f));
            p.at(fore).spread = 80;
            p.at(hind).spread = 80;
            p.at(hind).slot = 1;
        } else if (shell) {
            // The spotted shell opens in two halves.
            const pl::Vec3 root{sx * bw * 0.05f, cy + H * 0.1f, tc.z - L * 0.02f};
            const int half = p.part(side < 0 ? "WingL" : "WingR", body, root, PartRole::Wing, side);
            const float rx = W * 0.2f, ry = H * 0.32f, rz = L * 0.34f;
            // The centre is 0.85 of rx from the midline, so each half crosses it by 0.15 and the
            // closed shell shows no slit. With W = 10, rx is 2 and the right half spans -0.3 to
            // 3.7.
            const pl::Vec3 cc{sx * rx * 0.85f, cy + H * 0.05f, -L * 0.08f};
            p.mesh(half).ellipsoid(cc, {rx, ry, rz}, 4, 8, Paint::skin());
            p.mesh(half).ellipsoid(cc + pl::Vec3{-sx * rx * 0.3f, 0, L * 0.05f},
                                   {rx * 0.85f, ry * 0.95f, rz * 0.95f}, 3, 6, Paint::skin());
            CreaturePart& hp = p.at(half);
            hp.hinge = orientHinge({0, 0, 1}, {sx, 0.2f, 0}, {0, 1, 0});
            hp.spread = 35;
            // The reach is the full width of one half.
            hp.reach = rx * 2;
        } else {
            // Clear wings raised over the back.
            const pl::Vec3 out = pl::Vec3{sx, 0.6f, -0.35f}.normalized();
            // The outline's axes are swapped against the butterfly's: x runs out along the span
            // and y along the body. These wings are drawn already raised, hence the small spread
            // of 10.
            const int w = addFin(p, body, side < 0 ? "WingL" : "WingR",
                                 {sx * bw * 0.5f, cy + bw * 0.7f, tc.z},
                                 {{0, -L * 0.08f},
                                  {W * 0.45f, -L * 0.06f},
                                  {W * 0.5f, L * 0.06f},
                                  {W * 0.15f, L * 0.1f},
                                  {0, L * 0.06f}},
                                 out, pl::Vec3{0, 0, 1}, 0.02f, PartRole::Wing, side,
                                 orientHinge({0, 0, 1}, out, {0, 1, 0}), Paint::fixed(kWingGlass));
            p.at(w).translucent = true;
            p.at(w).spread = 10;
        }
    }
}

// Thorax, abdomen and head are separate parts here, and the legs hang on the thorax, so the
// abdomen can sway without moving them.
void buildSpider(Plan& p) {
    const CreatureBody& b = p.body;
    p.bp.style = MotionStyle::Walker;
    const float L = b.length, H = b.height, W = b.width;
    const pl::Vec3 tc{0, H * 0.45f, L * 0.12f};
    const pl::Vec3 tr{W * 0.14f, H * 0.17f, L * 0.15f};
    p.setBodyBox({0, H * 0.5f, -L * 0.05f}, {W * 0.22f, H * 0.3f, L * 0.4f});
    const int body = p.part("Body", -1, tc, PartRole::Body);
    p.mesh(body).ellipsoid(tc, tr, 4, 8, Paint::skin());
    p.at(body).hinge = {0, 1, 0};
    const pl::Vec3 ac{0, H * 0.55f, -L * 0.2f};
    // The pivot is the rear end of the thorax, at -0.03 of L. The abdomen reaches forward to 0.04,
    // so the joint stays covered while it sways.
    const int abdomen = p.part("Abdomen", body, tc + pl::Vec3{0, 0, -tr.z}, PartRole::Extra);
    p.mesh(abdomen).ellipsoid(ac, {W * 0.2f, H * 0.27f, L * 0.24f}, 5, 9, Paint::skin());
    p.at(abdomen).hinge = {1, 0, 0};
    p.at(abdomen).sway = 4;
    const float hr = std::max(b.head * 0.45f, tr.y);
    const pl::Vec3 hc = tc + pl::Vec3{0, tr.y * 0.2f, tr.z * 0.9f};
    const int head = p.part("Head", body, tc + pl::Vec3{0, 0, tr.z * 0.6f}, PartRole::Head);
    p.mesh(head).ellipsoid(hc, {hr * 0.8f, hr * 0.7f, hr * 0.6f}, 4, 7, Paint::skin());
    p.at(head).hinge = {1, 0, 0};
    addEyes(p, head, hc + pl::Vec3{hr * 0.3f, hr * 0.3f, hr * 0.45f}, hr * 0.33f, {0.3f, 0.15f, 1});
    if (p.has("many eyes"))
        for (int k = 0; k < 4; ++k) {
            // Even k goes right and odd k left. The first two extra eyes sit low and wide at 0.62
            // of hr, the last two high and close at 0.2.
            const float x = (k % 2 == 0 ? 1.0f : -1.0f) * hr * (k < 2 ? 0.62f : 0.2f);
            p.mesh(head).ellipsoid(hc + pl::Vec3{x, hr * (k < 2 ? 0.35f : 0.68f), hr * 0.38f},
                                   pl::Vec3::one() * (hr * 0.11f), 2, 5, Paint::fixed(kDark));
        }
    if (p.has("fangs"))
        for (int side : {-1, 1}) {
            const pl::Vec3 root =
                hc + pl::Vec3{static_cast<float>(side) * hr * 0.2f, -hr * 0.35f, hr * 0.4f};
            p.mesh(head).tube({{root, hr * 0.12f, hr * 0.12f},
                               {root + pl::Vec3{0, -hr * 0.35f, hr * 0.1f}, 0, 0}},
                              4, Paint::accent(), 0.2f, 0);
        }
    // Eight long legs with high knees.
    const int pairs = std::max(b.legs / 2, 1);
    for (int k = 0; k < pairs; ++k) {
        // f runs from 0 at the front pair to 1 at the last; a single pair takes 0, which avoids
        // dividing by zero. Four pairs put the hips at 0.6, 0.2, -0.2 and -0.6 of tr.z, and the
        // feet fan out the same way.
        const float f = pairs == 1 ? 0 : static_cast<float>(k) / static_cast<float>(pairs - 1);
        const float z = tc.z + tr.z * (0.6f - 1.2f * f);
        const float spread = (0.5f - f) * L * 0.5f;
        for (int side : {-1, 1}) {
            const float sx = static_cast<float>(side);
            // The knees at 0.95 of H stand far above the hips at 0.45, which gives the arched
            // stance. With the "bands" pattern the second and fourth pairs take the secondary
            // colour.
            addBentLeg(p, body, std::string("Leg") + std::to_string(k + 1) + (side < 0 ? "L" : "R"),
                       {sx * tr.x * 0.7f, tc.y, z}, {sx * W * 0.28f, H * 0.95f, z + spread * 0.45f},
                       {sx * W * 0.48f, 0.02f, z + spread}, std::max(W * 0.025f, 0.03f), side, k,
                       p.entry.colors.pattern == "bands" && k % 2 == 1 ? Paint::secondary()
                                                                       : Paint::skin(0.9f));
        }
    }
}

}  // namespace pellora::gen
