// Land animals on legs: four-legged mammals, upright apes and kangaroos, lizards and frogs.

#include <algorithm>
#include <cmath>

#include "content/generator/body_plan.h"
#include "platform/math/scalar.h"

namespace pellora::gen {

namespace {

// Colours that stay the same whatever the creature's palette; they are used through Paint::fixed.
constexpr pl::Color kNose{0.09f, 0.07f, 0.08f, 1};
constexpr pl::Color kIvory{0.96f, 0.93f, 0.84f, 1};
constexpr pl::Color kTooth{0.98f, 0.97f, 0.92f, 1};
constexpr pl::Color kCollar{0.92f, 0.2f, 0.26f, 1};
constexpr pl::Color kGold{1.0f, 0.82f, 0.25f, 1};

// The nose is painted in the nearly black kNose, so a dark secondary colour would swallow it.
// Below a luminance of 0.2 the accent colour is used instead.
Paint muzzlePaint(const Plan& p) {
    return luminance(p.entry.colors.secondary) < 0.2f ? Paint::accent() : Paint::secondary();
}

// True for any one of the listed features or for an exact match of the voice. Besides the feet,
// this also decides on the long muzzle in addFace.
bool hoofed(const Plan& p) {
    const std::string& v = p.entry.sound.voice;
    return p.hasAny({"hooves", "antlers", "ossicones", "humps"}) || v == "moo" || v == "neigh" ||
           v == "baa";
}

// Affects three things in buildQuadruped: shorter legs, thicker legs and column feet.
bool heavy(const Plan& p) {
    return p.hasAny({"trunk", "wide mouth", "armour folds"});
}

// The order is the priority. A creature with the voice "moo" and a wide mouth is both hoofed and
// heavy, and gets column feet.
Foot footOf(const Plan& p) {
    if (p.has("big feet")) return Foot::BigPaw;
    if (heavy(p)) return Foot::Column;
    if (hoofed(p)) return Foot::Hoof;
    return Foot::Paw;
}

// A tail behind the rump: long (a drooping chain), short (a stub), fluffy (a brush or a puff).
void addTail(Plan& p, int body, pl::Vec3 base, float size, float drop) {
    const std::string& kind = p.body.tail;
    if (kind == "none") return;
    if (kind == "long") {
        // Each point hangs lower and further back than the last. buildQuadruped passes the leg
        // length as drop, and since the tip falls by only 0.85 of it from a base above the hips,
        // the tail stays off the ground.
        const std::vector<pl::Vec3> path = {base, base + pl::Vec3{0, -drop * 0.25f, -size * 0.9f},
                                            base + pl::Vec3{0, -drop * 0.6f, -size * 1.5f},
                                            base + pl::Vec3{0, -drop * 0.85f, -size * 1.8f}};
        const std::vector<int> links = addChain(p, body, "Tail", path, size * 0.14f, size * 0.07f,
                                                PartRole::Tail, 5, Paint::skin(), {0, 1, 0});
        // The tuft goes into the last link's mesh, at the end of the path, so that it moves with
        // the tip of the tail.
        if (p.has("tail tuft"))
            p.mesh(links.back())
                .ellipsoid(path.back(), pl::Vec3::one() * (size * 0.2f), 3, 6, Paint::accent());
        return;
    }
    const int tail = p.part("Tail1", body, base, PartRole::Tail);
    p.at(tail).hinge = {0, 1, 0};
    MeshBuilder& m = p.mesh(tail);
    // Takes precedence over the fluffy and short shapes, but a tail of kind "none" or "long" has
    // already returned above.
    if (p.has("curly tail")) {
        std::vector<Ring> spiral;
        for (int k = 0; k <= 7; ++k) {
            // Eight rings at steps of 0.9 radians end at 6.3, about one full turn, while the
            // radius shrinks to 0.44 of its start.
            const float a = static_cast<float>(k) * 0.9f;
            const float rr = size * 0.18f * (1 - 0.08f * static_cast<float>(k));
            // Subtracting rr puts the first ring level with the base instead of one radius above
            // it. The steady rise and backward shift per ring keep the coil from running into
            // itself.
            spiral.push_back(
                {base + pl::Vec3{std::sin(a) * rr,
                                 std::cos(a) * rr - rr + size * 0.05f * static_cast<float>(k),
                                 -size * 0.1f - size * 0.04f * static_cast<float>(k)},
                 size * 0.05f, size * 0.05f});
        }
        m.tube(spiral, 4, Paint::skin(), 0.5f, 0.6f);
    } else if (kind == "fluffy") {
        // Wool or long ears select a round puff close to the rump; other fluffy tails become a
        // long brush with a tip in the secondary colour.
        const bool puff = p.has("wool") || p.body.ears == "long";
        if (puff) {
            m.ellipsoid(base + pl::Vec3{0, size * 0.05f, -size * 0.15f},
                        pl::Vec3::one() * (size * 0.3f), 4, 7, Paint::secondary());
        } else {
            const pl::Vec3 c = base + pl::Vec3{0, -drop * 0.3f, -size * 0.8f};
            m.ellipsoid(c, {size * 0.3f, size * 0.32f, size * 0.85f}, 4, 8, Paint::skin(),
                        pl::Quat::euler(-25, 0, 0));
            m.ellipsoid(c + pl::Vec3{0, -drop * 0.25f, -size * 0.65f},
                        pl::Vec3::one() * (size * 0.22f), 3, 6, Paint::secondary());
        }
    } else {
        // Any kind not handled above ends up here as a short stub that points back and slightly
        // up.
        m.tube({{base, size * 0.12f, size * 0.12f},
                {base + pl::Vec3{0, size * 0.15f, -size * 0.45f}, size * 0.05f, size * 0.05f}},
               5, Paint::skin(), 0.3f, 0.8f);
    }
}

// A head with big eyes, a muzzle and a nose, centred at `hc` with radius `hr`, facing +z.
void addFace(Plan& p, int head, pl::Vec3 hc, float hr) {
    // Muzzle shapes are tried in order and the first match wins, so a wide mouth beats a snout.
    // Each branch also sets noseAt to fit its own muzzle, and the nose is drawn once afterwards.
    MeshBuilder& m = p.mesh(head);
    m.ellipsoid(hc, {hr, hr * 0.95f, hr * 1.05f}, 5, 9, Paint::skin());
    // Humps count as hoofed for the feet, but are left out here so that such a head keeps the
    // short muzzle.
    const bool longFace = hoofed(p) && !p.has("humps");
    pl::Vec3 noseAt = hc + pl::Vec3{0, -hr * 0.25f, hr * 1.2f};
    if (p.has("wide mouth")) {
        const pl::Vec3 c = hc + pl::Vec3{0, -hr * 0.35f, hr * 0.8f};
        m.ellipsoid(c, {hr * 0.95f, hr * 0.6f, hr * 0.7f}, 4, 9, muzzlePaint(p));
        noseAt = c + pl::Vec3{0, hr * 0.35f, hr * 0.6f};
        // Two teeth standing up from the lower part of the muzzle, one on each side.
        for (int side : {-1, 1})
            m.cone(c + pl::Vec3{static_cast<float>(side) * hr * 0.45f, -hr * 0.25f, hr * 0.55f},
                   c + pl::Vec3{static_cast<float>(side) * hr * 0.45f, hr * 0.05f, hr * 0.62f},
                   hr * 0.1f, 4, Paint::fixed(kTooth));
    } else if (p.has("pointed snout")) {
        m.tube({{hc + pl::Vec3{0, -hr * 0.2f, hr * 0.5f}, hr * 0.5f, hr * 0.45f},
                {hc + pl::Vec3{0, -hr * 0.32f, hr * 1.5f}, hr * 0.12f, hr * 0.1f}},
               6, muzzlePaint(p), 0, 0.5f);
        noseAt = hc + pl::Vec3{0, -hr * 0.3f, hr * 1.55f};
    } else if (p.has("snout")) {
        // A blunt disc with two nostrils instead of a nose. The nostrils are centred 0.01 * hr in
        // front of the last ring, so that they show on its flat end.
        const pl::Vec3 c = hc + pl::Vec3{0, -hr * 0.2f, hr * 0.95f};
        m.tube({{c + pl::Vec3{0, 0, -hr * 0.3f}, hr * 0.42f, hr * 0.36f},
                {c + pl::Vec3{0, 0, hr * 0.12f}, hr * 0.42f, hr * 0.36f}},
               8, Paint::accent(1.25f), 0, 0);
        for (int side : {-1, 1})
            m.ellipsoid(c + pl::Vec3{static_cast<float>(side) * hr * 0.15f, 0, hr * 0.13f},
                        {hr * 0.08f, hr * 0.12f, hr * 0.03f}, 2, 5, Paint::accent(0.6f));
        // The zero vector marks "no nose" for the test further down.
        noseAt = {};
    } else if (!p.has("trunk")) {
        // The factor stretches the muzzle and also moves its centre forward. For a long face the
        // centre lies at about 1.04 * hr and the half length is about 0.65 * hr, so the back of
        // the muzzle still sits inside the head.
        const float k = longFace ? 1.45f : 1.0f;
        const pl::Vec3 c = hc + pl::Vec3{0, -hr * 0.32f, hr * 0.72f * k};
        m.ellipsoid(c, {hr * 0.52f, hr * 0.4f, hr * 0.45f * k}, 4, 8, muzzlePaint(p));
        noseAt = c + pl::Vec3{0, hr * 0.22f, hr * 0.4f * k};
    }
    // The exact comparison works because the marker is assigned, not computed. The trunk is tested
    // again because a creature with both a trunk and a wide mouth has set noseAt.
    if (noseAt != pl::Vec3{} && !p.has("trunk"))
        m.ellipsoid(noseAt, {hr * 0.18f, hr * 0.12f, hr * 0.1f}, 3, 6, Paint::fixed(kNose));
    // The patches sit slightly behind and below the eye positions used at the end, so the eyes
    // come out in front of them. The tilt changes sign with the side to keep the face symmetrical.
    if (p.has("eye patches"))
        for (int side : {-1, 1})
            m.ellipsoid(
                hc + pl::Vec3{static_cast<float>(side) * hr * 0.42f, hr * 0.12f, hr * 0.72f},
                {hr * 0.3f, hr * 0.38f, hr * 0.22f}, 3, 7, Paint::secondary(),
                pl::Quat::euler(0, 0, static_cast<float>(side) * 25));
    if (p.has("whiskers"))
        for (int side : {-1, 1})
            for (int k = 0; k < 3; ++k) {
                const float sx = static_cast<float>(side);
                const pl::Vec3 root = hc + pl::Vec3{sx * hr * 0.35f, -hr * 0.3f, hr * 1.05f};
                // The lower limit keeps whiskers visible on a small head.
                const float rr = std::max(hr * 0.02f, 0.015f);
                m.tube({{root, rr, rr},
                        {root + pl::Vec3{sx * hr * 0.9f,
                                         hr * (0.15f - 0.12f * static_cast<float>(k)), -hr * 0.1f},
                         0, 0}},
                       3, Paint::fixed({0.95f, 0.95f, 0.95f, 1}), 0.2f, 0);
            }
    // The position given is that of the eye on the +x side.
    addEyes(p, head, hc + pl::Vec3{hr * 0.42f, hr * 0.16f, hr * 0.78f},
            hr * (p.has("big eyes") ? 0.38f : 0.3f), {0.35f, 0.05f, 1});
}

// Tusks are independent of the horn count and can appear together with horns. Everything after
// them needs horns above zero; antlers, ossicones and armour folds then choose the shape.
void addHorns(Plan& p, int head, pl::Vec3 hc, float hr) {
    if (p.body.horns <= 0 && !p.hasAny({"antlers", "ossicones", "tusks"})) return;
    if (p.has("tusks")) {
        for (int side : {-1, 1}) {
            const float sx = static_cast<float>(side);
            // The middle ring is the lowest point, at 0.45 * hr below the root, and the tip comes
            // back up to 0.25 * hr below it, which gives the upward curve.
            const pl::Vec3 root = hc + pl::Vec3{sx * hr * 0.4f, -hr * 0.45f, hr * 0.65f};
            const int t = p.part(side < 0 ? "TuskL" : "TuskR", head, root, PartRole::Horn, side);
            p.mesh(t).tube(
                {{root, hr * 0.13f, hr * 0.13f},
                 {root + pl::Vec3{sx * hr * 0.1f, -hr * 0.45f, hr * 0.55f}, hr * 0.09f, hr * 0.09f},
                 {root + pl::Vec3{sx * hr * 0.15f, -hr * 0.25f, hr * 1.05f}, 0, 0}},
                5, Paint::fixed(kIvory), 0.2f, 0);
        }
    }
    if (p.body.horns <= 0) return;
    // Both nose horns share one part on the centre line, and the return keeps the paired horns
    // from being added as well.
    if (p.has("armour folds")) {
        // Horns on the nose, the front one big.
        const int h = p.part("Horn", head, hc + pl::Vec3{0, hr * 0.1f, hr * 1.0f}, PartRole::Horn);
        const pl::Vec3 a = hc + pl::Vec3{0, hr * 0.05f, hr * 1.05f};
        p.mesh(h).tube(
            {{a, hr * 0.28f, hr * 0.3f}, {a + pl::Vec3{0, hr * 0.85f, hr * 0.15f}, 0, 0}}, 5,
            Paint::fixed(kIvory), 0.1f, 0);
        const pl::Vec3 b = hc + pl::Vec3{0, hr * 0.45f, hr * 0.55f};
        p.mesh(h).tube({{b, hr * 0.18f, hr * 0.2f}, {b + pl::Vec3{0, hr * 0.45f, 0}, 0, 0}}, 5,
                       Paint::fixed(kIvory), 0.1f, 0);
        return;
    }
    for (int side : {-1, 1}) {
        const float sx = static_cast<float>(side);
        const pl::Vec3 root = hc + pl::Vec3{sx * hr * 0.45f, hr * 0.72f, -hr * 0.05f};
        const int h = p.part(side < 0 ? "HornL" : "HornR", head, root, PartRole::Horn, side);
        MeshBuilder& m = p.mesh(h);
        const float rr = hr * 0.12f;
        if (p.has("antlers")) {
            // The main beam bends at mid and tapers to a point at tip. The side tines start on
            // these same two segments, so changing either point moves them too.
            const pl::Vec3 mid = root + pl::Vec3{sx * hr * 0.5f, hr * 0.9f, -hr * 0.2f};
            const pl::Vec3 tip = mid + pl::Vec3{sx * hr * 0.4f, hr * 0.7f, -hr * 0.3f};
            m.tube({{root, rr, rr}, {mid, rr * 0.8f, rr * 0.8f}, {tip, 0, 0}}, 4,
                   Paint::accent(1.6f), 0.2f, 0);
            for (int k = 0; k < 2; ++k) {
                // The first tine leaves the lower segment at 60 percent of its length, the second
                // leaves the upper one at 40 percent.
                const pl::Vec3 b = k == 0 ? root + (mid - root) * 0.6f : mid + (tip - mid) * 0.4f;
                m.tube({{b, rr * 0.6f, rr * 0.6f},
                        {b + pl::Vec3{sx * hr * 0.1f, hr * 0.5f, hr * 0.25f}, 0, 0}},
                       4, Paint::accent(1.6f), 0.2f, 0);
            }
        } else if (p.has("ossicones")) {
            const pl::Vec3 tip = root + pl::Vec3{sx * hr * 0.1f, hr * 0.6f, 0};
            m.tube({{root, rr, rr}, {tip, rr * 0.8f, rr * 0.8f}}, 5, Paint::skin(), 0.2f, 0.2f);
            // The knob is wider than the stalk's end (1.4 against 0.8 of rr), so it covers the end
            // completely.
            m.ellipsoid(tip, pl::Vec3::one() * (rr * 1.4f), 3, 6, Paint::accent());
        } else {
            // Curved horns out to the sides and up.
            m.tube({{root, rr * 1.2f, rr * 1.2f},
                    {root + pl::Vec3{sx * hr * 0.45f, hr * 0.15f, 0}, rr * 0.9f, rr * 0.9f},
                    {root + pl::Vec3{sx * hr * 0.65f, hr * 0.55f, hr * 0.05f}, 0, 0}},
                   5, Paint::fixed(kIvory), 0.2f, 0);
        }
    }
}

}  // namespace

// Sizes the trunk of the body first and derives everything else from its centre tc and the leg
// length. Parts form a chain from body to neck to head, so a turn of the neck carries the head,
// ears and horns along, while legs and tail hang on the body. Parents must exist before their
// children, which fixes the order of the steps.
void buildQuadruped(Plan& p) {
    const CreatureBody& b = p.body;
    p.bp.style = MotionStyle::Walker;
    // The same feature makes footOf choose the big paw.
    p.bp.hops = p.has("big feet");
    const float L = b.length, H = b.height, W = b.width;
    const bool longNeck = p.has("long neck");
    // A long neck is tested first, so it sets the leg length even for a heavy creature.
    const float legLen = H * (longNeck ? 0.42f : heavy(p) ? 0.34f : 0.38f);
    const float ty = H * (longNeck ? 0.13f : 0.18f), tz = L * 0.31f, tx = W * 0.42f;
    // Placing the centre 0.8 * ty above the hips leaves the belly 0.2 * ty below them, so the legs
    // start inside the body. With H = 2 and ordinary proportions, legLen is 0.76, ty 0.36, the
    // centre is at 1.048 and the belly at 0.688.
    const pl::Vec3 tc{0, legLen + ty * 0.8f, -L * 0.04f};
    p.setBodyBox(tc, {tx, ty, tz});
    const int body = p.part("Body", -1, tc, PartRole::Body);
    MeshBuilder& bm = p.mesh(body);
    // Rings run from rump to chest; the offsets in y lift both ends a little, the chest more.
    bm.tube({{tc + pl::Vec3{0, ty * 0.05f, -tz}, tx * 0.6f, ty * 0.65f},
             {tc + pl::Vec3{0, 0, -tz * 0.6f}, tx * 0.95f, ty * 0.95f},
             {tc, tx, ty},
             {tc + pl::Vec3{0, ty * 0.05f, tz * 0.6f}, tx * 0.95f, ty * 0.98f},
             {tc + pl::Vec3{0, ty * 0.1f, tz}, tx * 0.65f, ty * 0.7f}},
            9, Paint::skin(), 0.5f, 0.5f);
    p.at(body).hinge = {1, 0, 0};
    if (p.has("wool"))
        for (int k = 0; k < 18; ++k) {
            // Steps by the golden angle, which spreads the tufts round the body without lining
            // them up in rows.
            const float a = static_cast<float>(k) * 2.39996f;
            // Runs from 0.85 * tz at the front to -0.85 * tz at the back. Stopping short of the
            // ends keeps ring above zero: there it is about 0.5, and in the middle it approaches
            // 0.95.
            const float z = tz * (0.85f - 1.7f * static_cast<float>(k) / 17.0f);
            const float ring = std::sqrt(std::max(0.0f, 1 - (z / tz) * (z / tz))) * 0.95f;
            // The absolute value folds the lower half of the circle upwards, so that no wool hangs
            // under the belly.
            const pl::Vec3 at =
                tc + pl::Vec3{std::cos(a) * tx * ring,
                              std::fabs(std::sin(a)) * ty * ring * 0.9f + ty * 0.05f, z};
            bm.ellipsoid(at, pl::Vec3::one() * (ty * 0.42f), 3, 6, Paint::skin());
        }
    if (p.has("humps"))
        for (float z : {tz * 0.35f, -tz * 0.3f})
            bm.ellipsoid(tc + pl::Vec3{0, ty * 0.9f, z}, {tx * 0.55f, ty * 0.7f, tz * 0.28f}, 4, 8,
                         Paint::skin());
    if (p.has("udder")) {
        const pl::Vec3 u = tc + pl::Vec3{0, -ty * 0.9f, -tz * 0.55f};
        bm.ellipsoid(u, {tx * 0.38f, ty * 0.3f, tz * 0.2f}, 3, 7, Paint::accent());
        // The parity of k picks the side and k < 2 picks the front pair, so the four values give
        // the four corners.
        for (int k = 0; k < 4; ++k)
            bm.cone(u + pl::Vec3{(k % 2 ? 1.0f : -1.0f) * tx * 0.15f, -ty * 0.2f,
                                 (k < 2 ? 1.0f : -1.0f) * tz * 0.07f},
                    u + pl::Vec3{(k % 2 ? 1.0f : -1.0f) * tx * 0.15f, -ty * 0.45f,
                                 (k < 2 ? 1.0f : -1.0f) * tz * 0.07f},
                    tx * 0.05f, 4, Paint::accent(0.9f));
    }
    // Two narrow bands, 2 percent larger than the widest body ring, so that they stand out from
    // the skin all the way round.
    if (p.has("armour folds"))
        for (float z : {tz * 0.3f, -tz * 0.35f})
            bm.tube({{tc + pl::Vec3{0, 0, z - tz * 0.03f}, tx * 1.02f, ty * 1.02f},
                     {tc + pl::Vec3{0, 0, z + tz * 0.03f}, tx * 1.02f, ty * 1.02f}},
                    9, Paint::accent(1.3f), 0, 0);

    // Neck and head.
    const float hr = b.head * 0.62f;
    const pl::Vec3 neckBase = tc + pl::Vec3{0, ty * 0.45f, tz * 0.72f};
    // The skull's half height is 0.95 * hr, so its top ends just under H. Ears and horns go beyond
    // the creature's nominal height.
    const pl::Vec3 hc{0, H - hr * 0.98f, tc.z + tz + hr * (longNeck ? 0.6f : 0.45f)};
    // Lies inside the skull, which hides the end of the neck. It is also the head's pivot, so the
    // joint stays covered when the head nods.
    const pl::Vec3 neckTop = hc + pl::Vec3{0, -hr * 0.35f, -hr * 0.55f};
    const int neck = p.part("Neck", body, neckBase, PartRole::Extra);
    // A long neck takes the larger of two sizes so that it does not look thin; a normal one takes
    // the smaller so that it is not thicker than the head or body allows.
    const float nr = longNeck ? std::max(ty * 0.45f, hr * 0.5f) : std::min(hr * 0.62f, ty * 0.8f);
    p.mesh(neck).tube({{neckBase, nr * 1.25f, nr * 1.2f},
                       {(neckBase + neckTop) * 0.5f, nr, nr},
                       {neckTop, nr * 0.85f, nr * 0.85f}},
                      8, Paint::skin(), 0.2f, 0.3f);
    p.at(neck).hinge = {1, 0, 0};
    // The voice decides between two manes: a creature that roars gets a ruff on its head below,
    // any other a flat crest along the neck. The crest is 5 percent longer than the neck so that
    // it reaches into the head.
    if (p.has("mane") && p.entry.sound.voice != "roar")
        p.mesh(neck).slab({{0, 0},
                           {0, nr * 0.9f},
                           {distance(neckBase, neckTop) * 1.05f, nr * 0.7f},
                           {distance(neckBase, neckTop) * 1.05f, 0}},
                          neckBase + pl::Vec3{0, nr * 0.7f, -nr * 0.3f},
                          (neckTop - neckBase).normalized(), {0, 1, 0}, nr * 0.35f,
                          Paint::accent());
    if (p.has("collar")) {
        // At this point the neck has narrowed from 1.25 to about 1.08 of nr, so a collar of 1.15
        // fits just outside it. Moving it nearer the body would sink it into the neck.
        const pl::Vec3 at = neckBase + (neckTop - neckBase) * 0.35f;
        p.mesh(neck).tube({{at + pl::Vec3{0, -nr * 0.1f, -nr * 0.1f}, nr * 1.15f, nr * 1.12f},
                           {at + pl::Vec3{0, nr * 0.1f, nr * 0.1f}, nr * 1.15f, nr * 1.12f}},
                          9, Paint::fixed(kCollar), 0, 0);
        p.mesh(neck).ellipsoid(at + pl::Vec3{0, -nr * 1.1f, nr * 0.5f},
                               pl::Vec3::one() * (nr * 0.28f), 3, 6, Paint::fixed(kGold));
    }
    const int head = p.part("Head", neck, neckTop, PartRole::Head);
    p.at(head).hinge = {1, 0, 0};
    if (p.has("mane") && p.entry.sound.voice == "roar") {
        // A big ruff round the face.
        for (int k = 0; k < 10; ++k) {
            // Ten overlapping clumps, 36 degrees apart, set back behind the face so that they
            // frame it.
            const float a = static_cast<float>(k) / 10 * 6.2831853f;
            p.mesh(head).ellipsoid(
                hc + pl::Vec3{std::cos(a) * hr * 1.05f, std::sin(a) * hr * 1.0f, -hr * 0.25f},
                {hr * 0.5f, hr * 0.5f, hr * 0.45f}, 3, 6, Paint::accent(1.15f));
        }
    }
    addFace(p, head, hc, hr);
    // For banded animals the ears match the legs, which also take the secondary colour. The legs
    // below do not check the kind.
    const Paint earOuter =
        (p.entry.kind == CreatureKind::Animal && p.entry.colors.pattern == "bands")
            ? Paint::secondary()
            : Paint::skin();
    const EarKind ek = earKind(b.ears);
    const float earSize = hr * (ek == EarKind::Long ? 0.6f : 0.45f);
    // As with the eyes, this is the position on the +x side.
    addEars(p, head, ek, hc + pl::Vec3{hr * 0.55f, hr * 0.65f, -hr * 0.1f}, earSize, earOuter,
            ek == EarKind::Round ? muzzlePaint(p) : Paint::accent(1.2f));
    addHorns(p, head, hc, hr);
    if (p.has("trunk")) {
        // Starts inside the front of the head. Without a wide mouth or a snout, addFace has left
        // this spot free of a muzzle.
        const pl::Vec3 root = hc + pl::Vec3{0, -hr * 0.2f, hr * 0.85f};
        const std::vector<pl::Vec3> path = {root, root + pl::Vec3{0, -hr * 0.55f, hr * 0.45f},
                                            root + pl::Vec3{0, -hr * 1.3f, hr * 0.55f},
                                            root + pl::Vec3{0, -hr * 1.9f, hr * 0.75f}};
        const std::vector<int> trunk = addChain(p, head, "Trunk", path, hr * 0.32f, hr * 0.16f,
                                                PartRole::Extra, 7, Paint::skin(), {1, 0, 0});
        // Sway is set on every link, so the whole trunk takes part and not just its root.
        for (int t : trunk)
            p.at(t).sway = 7;
    }
    // Legs, under the four corners of the body.
    const Foot foot = footOf(p);
    // The thinner of body width and height sets the leg radius. With tx = 0.42 and ty = 0.36 it is
    // about 0.15, or 0.2 for a heavy creature; the limits catch extreme sizes.
    const float r0 = std::clamp(std::min(tx, ty) * (heavy(p) ? 0.55f : 0.42f), 0.08f, 2.0f);
    const Paint legPaint = (p.entry.colors.pattern == "bands") ? Paint::secondary() : Paint::skin();
    // Slot 0 is the front pair and 1 the back pair. The name prefix depends on it, so the z values
    // in the loop must stay in front-to-back order.
    int slot = 0;
    for (float z : {tz * 0.7f, -tz * 0.7f}) {
        for (int side : {-1, 1}) {
            const pl::Vec3 hip{static_cast<float>(side) * tx * 0.6f, legLen, tc.z + z};
            addLeg(p, body, std::string(slot == 0 ? "LegF" : "LegB") + (side < 0 ? "L" : "R"), hip,
                   r0, r0 * 0.78f, foot, side, slot, legPaint);
        }
        ++slot;
    }
    // The base is just inside the rump. Using at least ty as the size keeps the tail in proportion
    // on a short, tall body.
    addTail(p, body, tc + pl::Vec3{0, ty * 0.35f, -tz * 0.95f}, std::max(tz * 0.55f, ty), legLen);
}

// Stacks legs, torso and head upwards and centres them on z = 0. Big feet switch the whole build
// to a hopper, with heavier hips, thicker legs, thinner arms and a tail that reaches the ground;
// the rest are built like apes.
void buildBiped(Plan& p) {
    const CreatureBody& b = p.body;
    p.bp.style = MotionStyle::Walker;
    p.bp.upright = true;
    const bool hopper = p.has("big feet");
    p.bp.hops = hopper;
    const float L = b.length, H = b.height, W = b.width;
    const float legLen = H * (hopper ? 0.26f : 0.28f);
    const float hr = b.head * 0.6f;
    // The head's centre is at H - hr and its lower edge at H - 1.95 * hr, so the head overlaps the
    // torso by a quarter of hr.
    const float torsoTop = H - hr * 1.7f;
    const bool broad = p.has("broad chest");
    const float rx = W * 0.36f, rz = std::min(L * 0.3f, W * 0.45f);
    const pl::Vec3 tc{0, (legLen + torsoTop) * 0.5f, 0};
    p.setBodyBox(tc, {rx, (torsoTop - legLen) * 0.5f, rz}, {0, 0, 1}, {0, 1, 0});
    const int body = p.part("Body", -1, tc, PartRole::Body);
    // A hopper is widest at the hips, a broad chest at the shoulders. topK is used again for the
    // shoulders, so the arms stay attached to a wider chest.
    const float bottomK = hopper ? 1.15f : 1.0f, topK = broad ? 1.15f : 0.9f;
    // The lowest ring is below hip height, so the tops of the legs are covered.
    p.mesh(body).tube({{{0, legLen * 0.85f, 0}, rx * 0.8f * bottomK, rz * 0.8f * bottomK},
                       {{0, legLen + (torsoTop - legLen) * 0.3f, 0}, rx * bottomK, rz * bottomK},
                       {{0, legLen + (torsoTop - legLen) * 0.75f, 0}, rx * topK, rz * topK},
                       {{0, torsoTop, 0}, rx * 0.7f, rz * 0.7f}},
                      9, Paint::skin(), 0.4f, 0.4f);
    p.at(body).hinge = {1, 0, 0};
    if (p.has("pouch"))
        p.mesh(body).ellipsoid({0, legLen + (torsoTop - legLen) * 0.3f, rz * 0.75f},
                               {rx * 0.6f, (torsoTop - legLen) * 0.2f, rz * 0.35f}, 3, 7,
                               Paint::secondary(0.92f));
    const pl::Vec3 hc{0, H - hr, rz * 0.2f};
    const int head = p.part("Head", body, {0, torsoTop, 0}, PartRole::Head);
    // A short neck from inside the torso to the middle of the head, which closes the gap at the
    // joint when the head turns.
    p.mesh(head).tube(
        {{{0, torsoTop - hr * 0.2f, 0}, hr * 0.45f, hr * 0.45f}, {hc, hr * 0.4f, hr * 0.4f}}, 7,
        Paint::skin(), 0, 0);
    p.at(head).hinge = {1, 0, 0};
    // Apes get a pale face; others the usual muzzle.
    if (!hopper)
        p.mesh(head).ellipsoid(hc + pl::Vec3{0, -hr * 0.05f, hr * 0.55f},
                               {hr * 0.75f, hr * 0.7f, hr * 0.5f}, 4, 8, Paint::secondary());
    addFace(p, head, hc, hr);
    const EarKind ek = earKind(b.ears);
    addEars(p, head, ek,
            hc + (ek == EarKind::Round ? pl::Vec3{hr * 0.85f, hr * 0.15f, 0}
                                       : pl::Vec3{hr * 0.45f, hr * 0.7f, -hr * 0.1f}),
            hr * (ek == EarKind::Long ? 0.65f : 0.38f), Paint::skin(), Paint::secondary());
    // Legs, arms, tail.
    const float lr = std::max(rx * 0.32f, 0.1f);
    for (int side : {-1, 1}) {
        const float sx = static_cast<float>(side);
        // With a single pair of legs, both use slot 0.
        addLeg(p, body, side < 0 ? "LegL" : "LegR", {sx * rx * 0.5f, legLen, 0},
               lr * (hopper ? 1.4f : 1.0f), lr * 0.8f, hopper ? Foot::BigPaw : Foot::Paw, side, 0);
        // With H = 2 and hr = 0.3 the torso top is at 1.49 and legLen is 0.56, so long arms
        // measure about 1.12 and the hands end near 0.29, still above the ground. Ordinary arms
        // come to about 0.73.
        const float armLen = (p.has("long arms") ? 0.85f : 0.55f) * (torsoTop - legLen * 0.3f);
        const pl::Vec3 shoulder{sx * rx * topK * 0.95f, torsoTop - hr * 0.25f, 0};
        const pl::Vec3 hand = shoulder + pl::Vec3{sx * rx * 0.25f, -armLen, rz * 0.3f};
        const int arm = p.part(side < 0 ? "ArmL" : "ArmR", body, shoulder, PartRole::Arm, side);
        const float ar = lr * (hopper ? 0.55f : 0.75f);
        p.mesh(arm).tube({{shoulder, ar, ar},
                          {(shoulder + hand) * 0.5f, ar * 0.85f, ar * 0.85f},
                          {hand, ar * 0.75f, ar * 0.75f}},
                         6, Paint::skin(), 0.5f, 0.2f);
        p.mesh(arm).ellipsoid(hand + pl::Vec3{0, -ar * 0.5f, 0}, {ar * 1.1f, ar * 1.2f, ar}, 3, 6,
                              Paint::secondary());
        CreaturePart& ap = p.at(arm);
        // This is the vertical drop from shoulder to hand, slightly less than the true length
        // because the hand is also set outwards and forward.
        ap.reach = armLen;
        ap.hinge = orientHinge({1, 0, 0}, {0, -1, 0}, {0, 0, 1});
    }
    // Other tail kinds add nothing to an upright creature.
    if (b.tail == "long") {
        const pl::Vec3 base{0, legLen + lr, -rz * 0.8f};
        std::vector<pl::Vec3> path;
        // The hopper's last point is an absolute position near the ground, not an offset from the
        // base, so the tail comes down to the floor whatever the leg length. The other path dips
        // first, then curls up and forward at the end.
        if (hopper)
            path = {base,
                    base + pl::Vec3{0, -legLen * 0.5f, -L * 0.3f},
                    base + pl::Vec3{0, -legLen * 0.8f, -L * 0.55f},
                    {0, lr * 0.5f, -L * 0.7f}};
        else
            path = {base, base + pl::Vec3{0, -legLen * 0.3f, -L * 0.35f},
                    base + pl::Vec3{0, legLen * 0.3f, -L * 0.55f},
                    base + pl::Vec3{0, legLen * 0.9f, -L * 0.45f}};
        addChain(p, body, "Tail", path, lr * (hopper ? 1.2f : 0.45f), lr * (hopper ? 0.4f : 0.25f),
                 PartRole::Tail, 5, Paint::skin(), {0, 1, 0});
    }
}

// Lays the animal out along z, with the torso filling only 0.3 of the length and the head and tail
// taking the rest. Head, legs and tail are children of the body, which turns about the vertical
// axis for a side-to-side motion.
void buildLizard(Plan& p) {
    const CreatureBody& b = p.body;
    p.bp.style = MotionStyle::Walker;
    const float L = b.length, H = b.height, W = b.width;
    const float cy = H * 0.42f, rx = W * 0.3f, ry = H * 0.28f;
    const float z0 = -L * 0.08f, z1 = L * 0.22f;
    const pl::Vec3 tc{0, cy, (z0 + z1) * 0.5f};
    // The box covers the full length around z = 0, not just the torso mesh, whose centre tc lies
    // further forward.
    p.setBodyBox({0, cy, 0}, {rx, ry, L * 0.5f});
    const int body = p.part("Body", -1, tc, PartRole::Body);
    p.mesh(body).tube({{{0, cy, z0}, rx * 0.75f, ry * 0.8f},
                       {tc, rx, ry},
                       {{0, cy + ry * 0.05f, z1}, rx * 0.8f, ry * 0.85f}},
                      8, Paint::skin(), 0.4f, 0.4f);
    p.at(body).hinge = {0, 1, 0};
    if (p.has("scales"))
        for (int k = 0; k < 5; ++k) {
            // Five spikes evenly spaced from z0 to z1, set slightly below the top of the back so
            // their bases are buried.
            const pl::Vec3 at{0, cy + ry * 0.9f, z0 + (z1 - z0) * static_cast<float>(k) / 4};
            p.mesh(body).cone(at, at + pl::Vec3{0, ry * 0.35f, -ry * 0.1f}, ry * 0.15f, 3,
                              Paint::accent(1.2f));
        }
    // Head with a long snout, eyes on top.
    const float hr = b.head * 0.42f;
    const pl::Vec3 neck{0, cy, z1};
    const pl::Vec3 hc{0, cy + hr * 0.1f, z1 + hr * 0.8f};
    const int head = p.part("Head", body, neck, PartRole::Head);
    MeshBuilder& hm = p.mesh(head);
    hm.ellipsoid(hc, {hr * 0.95f, hr * 0.7f, hr}, 4, 8, Paint::skin());
    // A long snout is scaled by the body length, a normal one by the head. The tip, teeth and
    // nostrils all follow from this value.
    const float snout = p.has("long snout") ? L * 0.18f : hr * 1.2f;
    const pl::Vec3 tip = hc + pl::Vec3{0, -hr * 0.2f, hr * 0.6f + snout};
    hm.tube({{hc + pl::Vec3{0, -hr * 0.15f, hr * 0.5f}, hr * 0.75f, hr * 0.42f},
             {tip, hr * 0.45f, hr * 0.28f}},
            6, Paint::skin(), 0, 0.5f);
    if (p.has("teeth"))
        for (int side : {-1, 1})
            for (int k = 0; k < 4; ++k) {
                // Goes from 0 to 1 along the jaw. The teeth move inwards from 0.7 to 0.48 of hr as
                // the snout narrows, and the last one stays behind the tip.
                const float f = static_cast<float>(k) / 3;
                const pl::Vec3 at =
                    hc + pl::Vec3{static_cast<float>(side) * hr * (0.7f - 0.22f * f), -hr * 0.4f,
                                  hr * 0.7f + snout * f * 0.9f};
                hm.cone(at, at + pl::Vec3{0, -hr * 0.25f, 0}, hr * 0.08f, 3, Paint::fixed(kTooth));
            }
    for (int side : {-1, 1})
        hm.ellipsoid(tip + pl::Vec3{static_cast<float>(side) * hr * 0.2f, hr * 0.25f, -hr * 0.1f},
                     pl::Vec3::one() * (hr * 0.1f), 2, 5, Paint::skin(1.1f));
    addEyes(p, head, hc + pl::Vec3{hr * 0.45f, hr * 0.6f, hr * 0.25f}, hr * 0.34f,
            {0.6f, 0.5f, 0.8f});
    // Four splayed legs.
    int slot = 0;
    // The front pair comes first, each pair a tenth of the torso length in from its end; slot
    // relies on this order.
    for (float z : {z1 - (z1 - z0) * 0.1f, z0 + (z1 - z0) * 0.1f}) {
        for (int side : {-1, 1}) {
            const float sx = static_cast<float>(side);
            const pl::Vec3 hip{sx * rx * 0.8f, cy - ry * 0.3f, z};
            // The knee is outside the body and higher than the hip, which gives the sprawling
            // stance. Front knees and feet point forward, back ones backwards.
            const pl::Vec3 knee{sx * (rx + W * 0.15f), cy - ry * 0.1f,
                                z + (slot == 0 ? W * 0.05f : -W * 0.05f)};
            const pl::Vec3 foot{sx * (rx + W * 0.2f), 0.02f,
                                z + (slot == 0 ? W * 0.12f : -W * 0.08f)};
            const int leg = addBentLeg(
                p, body, std::string(slot == 0 ? "LegF" : "LegB") + (side < 0 ? "L" : "R"), hip,
                knee, foot, ry * 0.38f, side, slot, Paint::skin());
            // The foot pad belongs to the leg's own mesh, so it moves with the leg.
            p.mesh(leg).ellipsoid(foot + pl::Vec3{0, ry * 0.05f, W * 0.05f},
                                  {ry * 0.35f, ry * 0.12f, ry * 0.45f}, 2, 6, Paint::skin());
        }
        ++slot;
    }
    // The long tail.
    const std::vector<pl::Vec3> path = {{0, cy, z0 + rx * 0.2f},
                                        {0, cy * 0.8f, z0 - L * 0.15f},
                                        {0, cy * 0.55f, z0 - L * 0.3f},
                                        {0, cy * 0.35f, -L * 0.5f}};
    // The path starts inside the rump and sinks towards the ground while the radius shrinks to a
    // seventh, so the tail continues the body without a step.
    const std::vector<int> tail = addChain(p, body, "Tail", path, rx * 0.7f, rx * 0.1f,
                                           PartRole::Tail, 6, Paint::skin(), {0, 1, 0}, 0.8f);
    // Four path points give three links, and each spike goes on the link that starts at its point,
    // so it moves along with it. The heights shrink by a quarter of the first per link, as the
    // tail gets thinner.
    if (p.has("scales"))
        for (std::size_t k = 0; k + 1 < path.size(); ++k)
            p.mesh(tail[k]).cone(
                path[k] + pl::Vec3{0, ry * 0.55f * (1 - 0.25f * static_cast<float>(k)), 0},
                path[k] + pl::Vec3{0, ry * 0.85f * (1 - 0.25f * static_cast<float>(k)), -ry * 0.1f},
                ry * 0.12f, 3, Paint::accent(1.2f));
}

// Always hops. The front legs use the shared addLeg, but the folded hind legs are built by hand
// here, so they must set their own reach and hinge.
void buildFrog(Plan& p) {
    const CreatureBody& b = p.body;
    p.bp.style = MotionStyle::Walker;
    p.bp.hops = true;
    const float L = b.length, H = b.height, W = b.width;
    const pl::Vec3 c{0, H * 0.36f, -L * 0.05f};
    p.setBodyBox(c, {W * 0.4f, H * 0.3f, L * 0.4f});
    const int body = p.part("Body", -1, c, PartRole::Body);
    p.mesh(body).ellipsoid(c, {W * 0.36f, H * 0.26f, L * 0.32f}, 5, 9, Paint::skin(),
                           pl::Quat::euler(-14, 0, 0));
    p.at(body).hinge = {1, 0, 0};
    const pl::Vec3 hc{0, H * 0.48f, L * 0.2f};
    const int head = p.part("Head", body, hc, PartRole::Head);
    p.mesh(head).ellipsoid(hc, {W * 0.34f, H * 0.2f, L * 0.2f}, 4, 9, Paint::skin());
    p.mesh(head).ellipsoid(hc + pl::Vec3{0, -H * 0.05f, L * 0.16f},
                           {W * 0.24f, H * 0.015f, L * 0.03f}, 2, 8, Paint::fixed(kNose));
    // A pale throat that bulges out below the head.
    p.mesh(head).ellipsoid(hc + pl::Vec3{0, -H * 0.12f, L * 0.05f},
                           {W * 0.26f, H * 0.08f, L * 0.12f}, 3, 7, Paint::secondary());
    p.at(head).hinge = {1, 0, 0};
    // The eye centre at 0.66 * H is just under the top of the head at 0.68 * H, so the eyes stand
    // up above it. The lower limit keeps that look when the head size is small.
    const float eyeR = std::max(b.head * 0.3f, H * 0.13f);
    addEyes(p, head, {W * 0.2f, H * 0.66f, L * 0.2f}, eyeR, {0.45f, 0.35f, 1});
    for (int side : {-1, 1}) {
        const float sx = static_cast<float>(side);
        addLeg(p, body, side < 0 ? "LegFL" : "LegFR", {sx * W * 0.2f, H * 0.22f, L * 0.16f},
               W * 0.06f, W * 0.05f, Foot::Paw, side, 0);
        // The big hind leg, folded: thigh forward, shin back to a wide webbed foot.
        const pl::Vec3 hip{sx * W * 0.3f, H * 0.3f, -L * 0.22f};
        const int leg = p.part(side < 0 ? "LegBL" : "LegBR", body, hip, PartRole::Leg, side, 1);
        MeshBuilder& m = p.mesh(leg);
        // The knee is ahead of the hip and further out; the ankle is behind the hip and close to
        // the ground, which gives the folded Z shape.
        const pl::Vec3 knee{sx * W * 0.48f, H * 0.32f, -L * 0.02f};
        const pl::Vec3 ankle{sx * W * 0.42f, H * 0.06f, -L * 0.3f};
        m.tube({{hip, W * 0.13f, W * 0.15f}, {knee, W * 0.1f, W * 0.1f}}, 6, Paint::skin(), 0.5f,
               0.5f);
        m.tube({{knee, W * 0.08f, W * 0.08f}, {ankle, W * 0.06f, W * 0.06f}}, 5, Paint::skin(),
               0.4f, 0.4f);
        // The outline starts at the ankle and spreads forward, from z = -0.3 * L to -0.04 * L at
        // the middle toe, so the foot lies under the folded leg.
        m.slab({{-W * 0.1f, 0},
                {W * 0.1f, 0},
                {W * 0.16f, L * 0.22f},
                {0, L * 0.26f},
                {-W * 0.16f, L * 0.22f}},
               {ankle.x, 0.03f, ankle.z}, {1, 0, 0}, {0, 0, 1}, W * 0.03f, Paint::skin(0.9f));
        CreaturePart& lp = p.at(leg);
        // The hip's height above the ground, not the length of the folded leg.
        lp.reach = hip.y;
        lp.hinge = orientHinge({1, 0, 0}, {0, -1, 0}, {0, 0, 1});
    }
}

}  // namespace pellora::gen
