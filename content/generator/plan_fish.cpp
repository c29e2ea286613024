// Fish with a spindle body: ordinary fish, sharks, whales and dolphins, rays and the puffer.

#include <algorithm>
#include <cmath>

#include "content/generator/plan_fish_parts.h"
#include "platform/math/scalar.h"

namespace pellora::gen {

namespace {

// These go through Paint::fixed for mouths, the blowhole, teeth and the tusk, while bodies take
// Paint::skin.
constexpr pl::Color kDark{0.08f, 0.06f, 0.08f, 1};
constexpr pl::Color kTooth{0.98f, 0.97f, 0.92f, 1};
constexpr pl::Color kIvory{0.95f, 0.92f, 0.82f, 1};

// Any other word, "none" included, ends up as Forked, so the caller has to rule out "none" before
// it asks for a kind.
TailFinKind tailKind(const std::string& tail) {
    if (tail == "long") return TailFinKind::Long;
    if (tail == "short") return TailFinKind::Short;
    return TailFinKind::Forked;
}

// The share of the whole length kept for the tail; the spindle gets the rest. At length 10, "long"
// leaves 3 for the tail and 7 for the body. "none" still keeps 0.4 free, and an unknown word
// counts as 0.2.
float tailShare(const std::string& tail) {
    if (tail == "none") return 0.04f;
    if (tail == "short") return 0.14f;
    if (tail == "long") return 0.3f;
    return 0.2f;
}

// A small smiling mouth at the nose.
void addMouth(Plan& p, int head, pl::Vec3 at, float size) {
    p.mesh(head).ellipsoid(at, {size * 1.1f, size * 0.35f, size * 0.4f}, 3, 6, Paint::fixed(kDark));
}

// `width` is the full spread of the row, centred on `mouth`, while `size` is the drop of one
// tooth. A count of zero adds nothing.
void addTeeth(Plan& p, int head, pl::Vec3 mouth, float width, float size, int count) {
    for (int k = 0; k < count; ++k) {
        // Runs from -0.5 to 0.5: four teeth sit at -0.5, -0.17, 0.17 and 0.5 of the width. A lone
        // tooth goes in the middle, which also avoids dividing by count - 1 = 0.
        const float f =
            count == 1 ? 0 : static_cast<float>(k) / static_cast<float>(count - 1) - 0.5f;
        // The root starts 0.2 of a tooth above the mouth line, so the tip hangs 0.8 below it.
        const pl::Vec3 base = mouth + pl::Vec3{f * width, size * 0.2f, 0};
        p.mesh(head).cone(base, base + pl::Vec3{0, -size, size * 0.2f}, size * 0.35f, 3,
                          Paint::fixed(kTooth));
    }
}

// The caller gives the root on the +x side and the other side is mirrored from it. Every further
// pair starts at the same root but droops more: the tips fall by 0.55 of the length for the first
// pair and 0.75 for the second.
void addWhiskers(Plan& p, int head, pl::Vec3 rightRoot, float length, int pairs) {
    for (int side : {-1, 1})
        for (int k = 0; k < pairs; ++k) {
            const float sx = static_cast<float>(side);
            const pl::Vec3 root = side > 0 ? rightRoot : mirrorX(rightRoot);
            const pl::Vec3 mid =
                root + pl::Vec3{sx * length * 0.4f, -length * (0.2f + 0.15f * k), length * 0.1f};
            // The middle point bends forward and the tip back, which gives the whisker its curve.
            const pl::Vec3 tip =
                root + pl::Vec3{sx * length * 0.75f, -length * (0.55f + 0.2f * k), -length * 0.15f};
            // The floor keeps the whiskers of a small fish thick enough to see.
            const float r = std::max(length * 0.05f, 0.025f);
            p.mesh(head).tube({{root, r, r}, {mid, r * 0.8f, r * 0.8f}, {tip, 0, 0}}, 4,
                              Paint::secondary(0.9f), 0.3f, 0);
        }
}

// Sets the size and a default outline that builders may overwrite. The nose sits at half the
// creature's length, so the origin is the middle of body and tail together: length 10 with a share
// of 0.8 runs from z = 5 back to -3, leaving 2 for the tail fin.
Spindle fishSpindle(const CreatureBody& b, float bodyShare, float depthShare) {
    Spindle s;
    s.zNose = b.length * 0.5f;
    s.zTail = s.zNose - b.length * bodyShare;
    s.halfH = b.height * depthShare;
    s.halfW = b.width * 0.5f;
    s.cy = b.height * 0.5f;
    // Stations along the body, 0 at the tail and 1 at the nose. The lists `h` and `w` hold one
    // factor per station, so a replacement outline must keep the same count.
    s.t = {0, 0.15f, 0.35f, 0.55f, 0.72f, 0.86f, 0.95f, 1};
    s.h = {0.22f, 0.5f, 0.85f, 1.0f, 0.97f, 0.8f, 0.55f, 0.22f};
    s.w = {0.25f, 0.5f, 0.82f, 0.98f, 1.0f, 0.88f, 0.62f, 0.25f};
    return s;
}

// The box is given as a centre and half sizes. It spans the spindle from tail root to nose and
// leaves out fins, tail fin and anything added in front of the nose.
void setSpindleBox(Plan& p, const Spindle& s) {
    p.setBodyBox({0, s.cy, (s.zTail + s.zNose) * 0.5f},
                 {s.halfW, s.halfH, (s.zNose - s.zTail) * 0.5f});
}

void addSpindleEyes(Plan& p, int head, const Spindle& s, float t, float radius, float lookForward) {
    // At 0.78 of the half width and 0.28 of the half height the centre lies about 0.83 of the way
    // out to an elliptical skin, so the eye is partly sunk and bulges out by its radius.
    const pl::Vec3 right{s.wAt(t) * 0.78f, s.cy + s.hAt(t) * 0.28f, s.zAt(t)};
    addEyes(p, head, right, radius, pl::Vec3{1, 0.15f, lookForward});
}

}  // namespace

// The outline has to be final before addSpindle turns it into meshes, since the eyes, mouth, fins
// and extras are all placed by asking the same spindle for its surface. Traits are tested one by
// one, so several can add up on one fish.
void buildFish(Plan& p) {
    const CreatureBody& b = p.body;
    p.bp.style = MotionStyle::Fish;
    const float tailLen = b.length * tailShare(b.tail);
    const bool tall = p.has("tall fins");
    const bool flowing = p.hasAny({"long fins", "flowing fins"});
    // Dividing by the length gives back the tail's share, so the length must not be zero.
    // Tall-finned fish get a slimmer body: at height 10 the half depth is 2.7 instead of 3.4.
    Spindle s = fishSpindle(b, 1 - tailLen / b.length, tall ? 0.27f : 0.34f);
    if (p.has("flat head")) {
        // The greatest width moves forward to the head while the height drops there.
        s.h = {0.22f, 0.5f, 0.8f, 0.9f, 0.8f, 0.62f, 0.45f, 0.2f};
        s.w = {0.25f, 0.55f, 0.85f, 1.0f, 1.05f, 1.05f, 0.85f, 0.4f};
    }
    // Narrows just the nose station. It comes after the flat-head outline, which would otherwise
    // overwrite it, and before the mesh is built, so the jaw or sword grows out of a thin snout.
    if (p.has("pointed jaw") || p.has("sword")) {
        s.h.back() = 0.1f;
        s.w.back() = 0.1f;
    }
    setSpindleBox(p, s);
    const SpindleParts sp = addSpindle(p, s, 0.72f, 0.5f);
    // The head size decides, but within limits set by the body: with a half depth of 1, a head of
    // 2 asks for 0.6 and gets 0.45. The limits stay in order as long as the half depth is not
    // negative.
    const float eyeR = std::clamp(b.head * 0.3f, s.halfH * 0.24f, s.halfH * 0.45f);
    addSpindleEyes(p, sp.head, s, 0.86f, eyeR, 0.55f);
    // Pulled back slightly from the nose tip so the mouth sits in the snout. The teeth below start
    // from this same point.
    const pl::Vec3 mouth{0, s.cy - s.hAt(0.98f) * 0.3f, s.zAt(1.0f) - s.halfW * 0.05f};
    addMouth(p, sp.head, mouth, s.halfW * 0.3f);

    // Fins: a dorsal one, then the side pair, then those below.
    const int fins = b.fins;
    // Tall fins win over flowing ones, and a tall dorsal fin doubles whichever was picked, up to
    // 3.8 half depths. The anal and second dorsal fins scale from this value too, so they grow
    // with it.
    const float finH = s.halfH *
                       (tall      ? 1.9f
                        : flowing ? 1.0f
                                  : 0.7f) *
                       (p.has("tall dorsal fin") ? 2.0f : 1.0f);
    const bool spiky = p.has("spines");
    // The side pair counts as two fins. One fin is therefore the dorsal alone, two are the pair
    // alone and three are both; the fourth, fifth and sixth add the anal, pelvic and second dorsal
    // fins.
    if (fins == 1 || fins >= 3) addDorsalFin(p, sp.body, s, "FinDorsal", 0.32f, 0.72f, finH, spiky);
    // Wings bring in the side pair whatever the fin count, even at zero.
    const bool wingFins = b.wings > 0 || p.has("wing fins");
    if (fins >= 2 || wingFins) {
        // Wing size follows the body length rather than its depth, and takes precedence over fan
        // and flowing fins.
        const float size = wingFins ? b.length * 0.42f
                                    : s.halfH * (p.has("fan fins") ? 1.5f
                                                 : flowing         ? 1.4f
                                                                   : 0.75f);
        addPectoralFins(p, sp.body, s, 0.66f, size, p.has("fan fins"),
                        wingFins ? PartRole::Wing : PartRole::Fin, wingFins ? "Wing" : "Fin");
    }
    if (fins >= 4)
        addDorsalFin(p, sp.body, s, "FinAnal", 0.14f, 0.38f, finH * (tall ? 0.9f : 0.6f), false,
                     true);
    // Its stretch of 0.48 to 0.6 lies ahead of the anal fin's 0.14 to 0.38, so the two do not
    // overlap along the belly.
    if (fins >= 5)
        addDorsalFin(p, sp.body, s, "FinPelvic", 0.48f, 0.6f, s.halfH * 0.45f, false, true);
    if (fins >= 6) addDorsalFin(p, sp.body, s, "FinDorsal2", 0.12f, 0.24f, finH * 0.5f, spiky);

    // The fin is made a little longer than the room kept for it: at length 10 a forked tail has 2
    // to fill and measures 2.2, or 2.7 when flowing.
    if (b.tail != "none")
        addTailFin(p, sp.body, s, tailKind(b.tail), tailLen * (flowing ? 1.35f : 1.1f),
                   s.halfH * (flowing ? 1.35f : 1.0f) * (b.tail == "long" ? 1.1f : 1.0f));

    // Extras.
    if (p.has("teeth"))
        addTeeth(p, sp.head, mouth + pl::Vec3{0, 0, s.halfW * 0.1f}, s.halfW * 0.5f,
                 s.halfH * 0.14f, 4);
    // A flat head carries two long pairs, other heads one shorter pair.
    if (p.has("whiskers"))
        addWhiskers(p, sp.head, {s.wAt(0.96f) * 0.6f, s.cy - s.hAt(0.96f) * 0.3f, s.zAt(0.96f)},
                    s.halfH * (p.has("flat head") ? 1.2f : 0.8f), p.has("flat head") ? 2 : 1);
    if (p.has("sword")) {
        // Starts a little behind the nose tip so the joint is hidden. The blade reaches well past
        // the body box, which ends at the nose.
        const pl::Vec3 base{0, s.cy + s.hAt(1) * 0.3f, s.zAt(1) - s.halfW * 0.1f};
        p.mesh(sp.head).tube({{base, s.halfW * 0.22f, s.halfH * 0.12f},
                              {base + pl::Vec3{0, 0, b.length * 0.32f}, 0, 0}},
                             5, Paint::primary(0.8f), 0.2f, 0);
    }
    // Both jaws start under the snout and reach forward. A hooked one turns up at the tip and a
    // pointed one dips slightly; if both are listed, the hook decides the direction.
    if (p.has("pointed jaw") || p.has("hooked jaw")) {
        const pl::Vec3 base{0, s.cy - s.hAt(0.95f) * 0.45f, s.zAt(0.93f)};
        const pl::Vec3 tip =
            base +
            pl::Vec3{0, p.has("hooked jaw") ? s.halfH * 0.25f : -s.halfH * 0.05f, b.length * 0.1f};
        p.mesh(sp.head).tube({{base, s.halfW * 0.35f, s.halfH * 0.15f}, {tip, 0, 0}}, 5,
                             Paint::skin(), 0.2f, 0);
    }
    if (p.has("beak")) {
        const pl::Vec3 base{0, s.cy - s.hAt(1) * 0.2f, s.zAt(0.97f)};
        p.mesh(sp.head).tube({{base, s.halfW * 0.45f, s.halfH * 0.22f},
                              {base + pl::Vec3{0, -s.halfH * 0.05f, s.halfH * 0.35f}, 0, 0}},
                             5, Paint::accent(1.3f), 0.2f, 0);
    }
    if (p.has("lure")) {
        const pl::Vec3 root{0, s.topAt(0.85f) - s.hAt(0.85f) * 0.1f, s.zAt(0.85f)};
        // A part of its own, unlike the other extras on the head, so it can swing about its root.
        const int lure = p.part("Lure", sp.head, root, PartRole::Extra);
        // The stalk rises to this point and then bends forward and slightly down to the glowing
        // end.
        const pl::Vec3 top = root + pl::Vec3{0, s.halfH * 0.9f, s.halfH * 0.2f};
        const pl::Vec3 end = root + pl::Vec3{0, s.halfH * 0.75f, s.halfH * 0.8f};
        const float r = std::max(s.halfW * 0.05f, 0.03f);
        p.mesh(lure).tube({{root, r, r}, {top, r, r}, {end, r * 0.8f, r * 0.8f}}, 4, Paint::skin(),
                          0.3f, 0.3f);
        p.mesh(lure).ellipsoid(end, pl::Vec3::one() * (s.halfH * 0.18f), 3, 6, Paint::accent());
        p.at(lure).hinge = {1, 0, 0};
    }
    if (p.has("eye spot"))
        for (int side : {-1, 1}) {
            // Placed near the tail, a quarter of the way along, as a flat disc set into each
            // flank.
            const pl::Vec3 at{static_cast<float>(side) * s.wAt(0.25f) * 0.95f,
                              s.cy + s.hAt(0.25f) * 0.35f, s.zAt(0.25f)};
            p.mesh(sp.body).ellipsoid(at, {s.halfW * 0.12f, s.halfH * 0.2f, s.halfH * 0.2f}, 3, 6,
                                      Paint::accent());
        }
    if (p.has("finlets"))
        for (int k = 0; k < 4; ++k) {
            // Four stations at 0.06, 0.12, 0.18 and 0.24, each with a cone above and below, make
            // eight finlets just ahead of the tail.
            const float t = 0.06f + 0.06f * static_cast<float>(k);
            for (bool below : {false, true}) {
                const float y = below ? s.bottomAt(t) : s.topAt(t);
                const float dir = below ? -1.0f : 1.0f;
                // `dir` flips the offsets for the belly. The base is sunk by 15 percent of the
                // local half height so no gap shows under the cone.
                const pl::Vec3 base{0, y - dir * s.hAt(t) * 0.15f, s.zAt(t)};
                p.mesh(sp.body).cone(base,
                                     base + pl::Vec3{0, dir * s.halfH * 0.3f, -s.halfH * 0.12f},
                                     s.halfH * 0.08f, 3, Paint::accent());
            }
        }
}

// Also serves long rays, which look up its "Head" part afterwards. The first dorsal fin, side fins
// and tail fin are added whatever the fin count; four fins add the second dorsal and five the anal
// fin.
void buildShark(Plan& p) {
    const CreatureBody& b = p.body;
    p.bp.style = MotionStyle::Fish;
    const float tailLen = b.length * 0.2f;
    // The share of 0.8 must match the 0.2 kept in tailLen. Only the size and centre are used from
    // here, as the stations and outline are replaced next.
    Spindle s = fishSpindle(b, 0.8f, 0.3f);
    s.t = {0, 0.12f, 0.3f, 0.5f, 0.7f, 0.85f, 0.95f, 1};
    s.h = {0.2f, 0.4f, 0.78f, 0.98f, 1.0f, 0.84f, 0.55f, 0.2f};
    s.w = {0.2f, 0.38f, 0.75f, 0.95f, 1.0f, 0.86f, 0.55f, 0.18f};
    const bool wide = p.has("wide mouth");
    if (wide) {
        // The front stations stay high and wide, giving a blunt snout with room for the mouth.
        s.h = {0.2f, 0.4f, 0.78f, 0.98f, 1.0f, 0.92f, 0.75f, 0.55f};
        s.w = {0.2f, 0.38f, 0.75f, 0.95f, 1.05f, 1.1f, 1.05f, 0.9f};
    }
    setSpindleBox(p, s);
    const SpindleParts sp = addSpindle(p, s, 0.72f, wide ? 0.25f : 0.9f);
    const float eyeR = std::clamp(b.head * 0.14f, s.halfH * 0.15f, s.halfH * 0.3f);
    if (p.has("hammer head")) {
        const pl::Vec3 c{0, s.cy + s.hAt(0.95f) * 0.2f, s.zAt(0.96f)};
        // The bar reaches 2.6 body half widths to each side, and the eyes go near its ends instead
        // of on the spindle.
        const float span = s.halfW * 2.6f;
        p.mesh(sp.head).ellipsoid(c, {span, s.halfH * 0.26f, s.halfH * 0.42f}, 4, 10,
                                  Paint::skin());
        addEyes(p, sp.head, {span * 0.95f, c.y, c.z}, eyeR, {1, 0.1f, 0.5f});
    } else {
        addSpindleEyes(p, sp.head, s, 0.87f, eyeR, 0.5f);
    }
    // The mouth: a dark grin under the snout, with teeth when the plan lists them.
    const float mw = s.halfW * (wide ? 1.5f : 0.75f);
    // A wide mouth opens almost at the nose tip; an ordinary one is tucked lower and further back,
    // under the snout.
    const pl::Vec3 mouth{0, s.cy - s.hAt(0.9f) * (wide ? 0.2f : 0.62f), s.zAt(wide ? 0.99f : 0.9f)};
    p.mesh(sp.head).ellipsoid(mouth, {mw, s.halfH * 0.1f, s.halfH * 0.2f}, 3, 8,
                              Paint::fixed(kDark));
    // `mw` is a half width but addTeeth takes a full spread, so the row reaches 0.55 of the way to
    // each corner and stays within the grin.
    if (p.has("teeth"))
        addTeeth(p, sp.head, mouth + pl::Vec3{0, 0, s.halfH * 0.12f}, mw * 1.1f, s.halfH * 0.14f,
                 6);
    // Gills.
    for (int side : {-1, 1})
        for (int k = 0; k < 3; ++k) {
            // Slits at 0.74, 0.775 and 0.81, ahead of the 0.72 passed to addSpindle; they are part
            // of the head's mesh and turn with it.
            const float t = 0.74f + 0.035f * static_cast<float>(k);
            const pl::Vec3 at{static_cast<float>(side) * s.wAt(t) * 0.97f, s.cy, s.zAt(t)};
            p.mesh(sp.head).ellipsoid(at, {s.halfW * 0.05f, s.hAt(t) * 0.42f, s.halfH * 0.04f}, 2,
                                      4, Paint::accent(1.4f));
        }
    addDorsalFin(p, sp.body, s, "FinDorsal", 0.42f, 0.66f, s.halfH * 1.25f, false);
    addPectoralFins(p, sp.body, s, 0.68f, s.halfH * 1.35f, false);
    if (b.fins >= 4) addDorsalFin(p, sp.body, s, "FinDorsal2", 0.12f, 0.2f, s.halfH * 0.4f, false);
    if (b.fins >= 5)
        addDorsalFin(p, sp.body, s, "FinAnal", 0.13f, 0.22f, s.halfH * 0.35f, false, true);
    addTailFin(p, sp.body, s, TailFinKind::Shark, tailLen * 1.1f, s.halfH * 1.05f);
}

// The round body is made of plain ellipsoids, so addSpindle is not used. Spindles appear further
// down just to tell the fin helpers where to attach.
void buildPuffer(Plan& p) {
    const CreatureBody& b = p.body;
    p.bp.style = MotionStyle::Fish;
    const pl::Vec3 r{b.width * 0.42f, b.height * 0.42f, b.length * 0.36f};
    const float cy = b.height * 0.5f;
    const pl::Vec3 c{0, cy, 0};
    p.setBodyBox(c, r);
    // A parent of -1 makes this the root part; the head and fins hang from it.
    const int body = p.part("Body", -1, c, PartRole::Body);
    p.mesh(body).ellipsoid(c, r, 6, 10, Paint::skin());
    p.at(body).hinge = {0, 1, 0};
    // Spines over the body, spread evenly (a golden-angle spiral), none over the face.
    if (p.has("spines")) {
        const int n = 30;
        for (int k = 0; k < n; ++k) {
            // Equal steps in height cover equal areas of a sphere. With 30 spines they run from
            // 0.967 down to -0.967, so none lands exactly on a pole.
            const float y = 1 - 2 * (static_cast<float>(k) + 0.5f) / n;
            // The radius of the circle at that height; the max keeps a rounding error from
            // reaching the square root as a negative number.
            const float ring = std::sqrt(std::max(0.0f, 1 - y * y));
            const float a = 2.39996f * static_cast<float>(k);
            const pl::Vec3 d{ring * std::cos(a), y, ring * std::sin(a)};
            // The face looks along +z, so directions leaning far that way are skipped and fewer
            // than `n` spines may be drawn.
            if (d.z > 0.55f) continue;
            // Stretches the unit direction onto the ellipsoid, then sinks the root by 4 percent so
            // it stays attached.
            const pl::Vec3 base = c + scale(d, r) * 0.96f;
            p.mesh(body).cone(base, base + d * (r.y * 0.24f), r.y * 0.06f, 3, Paint::accent(1.2f));
        }
    }
    const pl::Vec3 hc{0, cy, r.z * 0.55f};
    const int head = p.part("Head", body, hc, PartRole::Head);
    p.mesh(head).ellipsoid(hc + pl::Vec3{0, -r.y * 0.1f, r.z * 0.15f},
                           {r.x * 0.72f, r.y * 0.62f, r.z * 0.4f}, 4, 8, Paint::skin());
    p.at(head).hinge = {1, 0, 0};
    const float eyeR = std::max(b.head * 0.3f, r.y * 0.26f);
    // These eyes look mostly forward, unlike the sideways gaze of the spindle-bodied fish.
    addEyes(p, head, {r.x * 0.5f, cy + r.y * 0.3f, r.z * 0.75f}, eyeR, {0.6f, 0.2f, 1});
    p.mesh(head).ellipsoid({0, cy - r.y * 0.2f, r.z * 0.97f},
                           {r.x * 0.14f, r.y * 0.1f, r.z * 0.06f}, 3, 6, Paint::fixed(kDark));
    // Never drawn: a straight taper from 0.35 at the tail to full size at the front, from which
    // the side fins and the tail fin take their places.
    Spindle s;
    s.zTail = -r.z * 0.9f;
    s.zNose = r.z;
    s.cy = cy;
    s.halfH = r.y * 0.5f;
    s.halfW = r.x * 0.6f;
    s.t = {0, 1};
    s.h = {0.35f, 1};
    s.w = {0.35f, 1};
    addPectoralFins(p, body, s, 0.5f, r.y * 0.45f, false);
    // The dorsal fin gets its own spindle of even height. It runs from -0.8 to 0.2 of the body's z
    // radius, so 0.1 to 0.45 along it puts the fin between -0.7 and -0.35, on the rear of the
    // back.
    addDorsalFin(
        p, body,
        Spindle{-r.z * 0.8f, r.z * 0.2f, cy, r.y * 0.95f, r.x, {0, 1}, {0.6f, 0.6f}, {1, 1}},
        "FinDorsal", 0.1f, 0.45f, r.y * 0.3f, false);
    addTailFin(p, body, s, TailFinKind::Short, b.length * 0.2f, r.y * 0.45f);
}

// Covers whales and dolphins with one set of steps; the shape picks the proportions and outline,
// and traits add the rest. Unlike the fish, the tail ends in a separate stock with level flukes.
void buildWhale(Plan& p) {
    const CreatureBody& b = p.body;
    p.bp.style = MotionStyle::Whale;
    const bool dolphin = b.shape == "dolphin";
    Spindle s;
    s.zNose = b.length * 0.5f;
    s.zTail = s.zNose - b.length * 0.8f;
    s.halfH = b.height * (dolphin ? 0.32f : 0.36f);
    s.halfW = b.width * 0.45f;
    s.cy = b.height * 0.5f;
    s.t = {0, 0.15f, 0.35f, 0.55f, 0.72f, 0.86f, 0.95f, 1};
    if (dolphin) {
        s.h = {0.2f, 0.42f, 0.8f, 0.98f, 1.0f, 0.82f, 0.55f, 0.3f};
        s.w = {0.18f, 0.4f, 0.78f, 0.96f, 1.0f, 0.8f, 0.55f, 0.3f};
    } else {
        s.h = {0.18f, 0.38f, 0.72f, 0.93f, 1.0f, 0.96f, 0.82f, 0.5f};
        s.w = {0.18f, 0.38f, 0.72f, 0.92f, 1.0f, 0.95f, 0.8f, 0.5f};
    }
    // Raises the last two stations, at 0.95 and 1, for a blunt forehead. The widths stay as they
    // were, and this has to precede addSpindle.
    if (p.has("melon head")) {
        s.h.back() = 0.7f;
        s.h[6] = 0.95f;
    }
    setSpindleBox(p, s);
    // The body; the tail stock is a link of its own (below) so the flukes beat up and down.
    const SpindleParts sp = addSpindle(p, s, 0.7f, p.has("melon head") ? 0.8f : 0.55f);
    const float eyeR = std::clamp(b.head * 0.13f, s.halfH * 0.12f, s.halfH * 0.22f);
    addSpindleEyes(p, sp.head, s, 0.84f, eyeR, 0.45f);
    // A smile along each side of the head.
    for (int side : {-1, 1}) {
        const float sx = static_cast<float>(side);
        const float t0 = 0.985f, t1 = 0.85f;
        // The line starts near the nose at 0.55 of the local width and ends further back at 0.92,
        // following the head as it broadens.
        const pl::Vec3 a{sx * s.wAt(t0) * 0.55f, s.cy - s.hAt(t0) * 0.45f, s.zAt(t0)};
        const pl::Vec3 c{sx * s.wAt(t1) * 0.92f, s.cy - s.hAt(t1) * 0.3f, s.zAt(t1)};
        const float r = std::max(s.halfH * 0.035f, 0.03f);
        p.mesh(sp.head).tube({{a, r, r}, {c, r, r}}, 4, Paint::fixed(kDark), 0.4f, 0.4f);
    }
    if (p.has("beak")) {
        const pl::Vec3 base{0, s.cy - s.hAt(1) * 0.4f, s.zAt(0.97f)};
        // Unlike the fish's beak it does not taper to a point but ends blunt, at a little over
        // half its starting size.
        p.mesh(sp.head).tube({{base, s.halfW * 0.28f, s.halfH * 0.2f},
                              {base + pl::Vec3{0, -s.halfH * 0.05f, b.length * 0.09f},
                               s.halfW * 0.16f, s.halfH * 0.12f}},
                             6, Paint::skin(), 0, 0.7f);
    }
    if (p.has("blowhole"))
        p.mesh(sp.head).ellipsoid({0, s.topAt(0.8f) + s.halfH * 0.01f, s.zAt(0.8f)},
                                  {s.halfW * 0.12f, s.halfH * 0.04f, s.halfH * 0.08f}, 2, 6,
                                  Paint::fixed(kDark));
    if (p.has("eye patch"))
        for (int side : {-1, 1}) {
            const pl::Vec3 at{static_cast<float>(side) * s.wAt(0.78f) * 0.9f,
                              s.cy + s.hAt(0.78f) * 0.35f, s.zAt(0.78f)};
            p.mesh(sp.head).ellipsoid(at, {s.halfW * 0.22f, s.halfH * 0.2f, s.halfH * 0.42f}, 3, 6,
                                      Paint::secondary());
        }
    if (p.has("throat grooves"))
        for (int k = -2; k <= 2; ++k) {
            // Five grooves side by side, from -0.32 to 0.32 of the half width.
            const float x = static_cast<float>(k) * s.halfW * 0.16f;
            const pl::Vec3 a{x, s.bottomAt(0.9f) + s.halfH * 0.06f, s.zAt(0.92f)};
            const pl::Vec3 c{x, s.bottomAt(0.6f) + s.halfH * 0.02f, s.zAt(0.6f)};
            const float r = std::max(s.halfH * 0.03f, 0.03f);
            p.mesh(k == 0 ? sp.head : sp.body)
                .tube({{a, r, r}, {c, r, r}}, 3, Paint::accent(), 0.3f, 0.3f);
        }
    if (p.has("bumps"))
        for (int k = 0; k < 6; ++k) {
            // Six bumps from 0.8 to 0.95 along the head, alternating between right and left of the
            // middle.
            const float t = 0.8f + 0.03f * static_cast<float>(k);
            const float x = (k % 2 == 0 ? 1.0f : -1.0f) * s.wAt(t) * 0.3f;
            p.mesh(sp.head).ellipsoid({x, s.topAt(t) - s.halfH * 0.03f, s.zAt(t)},
                                      pl::Vec3::one() * (s.halfH * 0.08f), 2, 5, Paint::accent());
        }
    if (p.has("tusk")) {
        // A single tusk, set off to the -x side.
        const pl::Vec3 base{-s.halfW * 0.15f, s.cy, s.zAt(0.99f)};
        p.mesh(sp.head).tube({{base, s.halfH * 0.07f, s.halfH * 0.07f},
                              {base + pl::Vec3{0, s.halfH * 0.1f, b.length * 0.28f}, 0, 0}},
                             5, Paint::fixed(kIvory), 0.2f, 0);
    }
    // Fins: the side flippers, then a dorsal fin when there is a third.
    const float flipper = s.halfH * (p.has("long flippers") ? 2.6f : 0.9f);
    addPectoralFins(p, sp.body, s, 0.66f, flipper, false);
    // A named dorsal fin is added even when the fin count is below three, but just the tall one
    // changes its height.
    if (b.fins >= 3 || p.hasAny({"dorsal fin", "tall dorsal fin"}))
        addDorsalFin(p, sp.body, s, "FinDorsal", 0.38f, 0.56f,
                     s.halfH * (p.has("tall dorsal fin") ? 1.6f : 0.6f), false);
    // The flukes, flat and wide, on a short tail stock.
    const pl::Vec3 stockRoot = s.centreAt(0.12f);
    // The stock starts inside the body with the body's own cross-section at 0.12, so the joint
    // stays covered as it turns about the x axis.
    const int stock = p.part("Tail1", sp.body, stockRoot, PartRole::Tail);
    // At length 10 the body ends at z = -3 and the stock at -3.5. The flukes reach 1.3 further, to
    // -4.8, and so stay within the half length of 5.
    const pl::Vec3 stockEnd{0, s.cy, s.zTail - b.length * 0.05f};
    p.mesh(stock).tube(
        {{stockRoot, s.wAt(0.12f), s.hAt(0.12f)}, {stockEnd, s.wAt(0) * 0.6f, s.hAt(0) * 0.6f}}, 7,
        Paint::skin(), 0.3f, 0.6f);
    p.at(stock).hinge = {1, 0, 0};
    // The second term keeps the flukes of a narrow body from shrinking with it.
    const float span = std::max(b.width * 0.55f, b.length * 0.12f);
    const float chord = b.length * 0.13f;
    // The outline runs from the front middle to the +x tip, along the rear edge and back by the -x
    // tip. The two halves mirror each other, so a change to one point needs the same change on the
    // other side.
    std::vector<pl::Vec2> o = {{0, 0.05f * chord},
                               {span * 0.45f, -0.25f * chord},
                               {span, -0.85f * chord},
                               {span * 0.7f, -1.0f * chord},
                               {span * 0.2f, -0.75f * chord},
                               {0, -0.85f * chord},
                               {-span * 0.2f, -0.75f * chord},
                               {-span * 0.7f, -1.0f * chord},
                               {-span, -0.85f * chord},
                               {-span * 0.45f, -0.25f * chord}};
    addFin(p, stock, "TailFin", stockEnd, o, {1, 0, 0}, {0, 0, 1}, std::max(s.halfH * 0.12f, 0.05f),
           PartRole::TailFin, 0, {1, 0, 0}, Paint::skin());
}

// Two body plans share this entry. At length 10 a width of 5 takes the shark-like path and returns
// early; a width of 7 goes on to the flat disc with wings.
void buildRay(Plan& p) {
    const CreatureBody& b = p.body;
    if (b.width < b.length * 0.6f) {
        // A long ray (sawfish, guitarfish): a shark-like body with broad low fins and its saw.
        buildShark(p);
        p.bp.style = MotionStyle::Fish;
        if (p.has("saw")) {
            // Relies on buildShark having already made a part of this name.
            const int head = p.bp.find("Head");
            const CreaturePart& hp = p.at(head);
            const float len = b.length * 0.3f, w = b.width * 0.1f;
            // Starts inside the snout, at 0.45 of the length where the nose is at 0.5, and ends at
            // 0.75.
            const pl::Vec3 base{0, hp.pivot.y - b.height * 0.05f, b.length * 0.45f};
            p.mesh(head).box(base + pl::Vec3{0, 0, len * 0.5f}, {w, b.height * 0.03f, len * 0.5f},
                             Paint::skin());
            for (int side : {-1, 1})
                for (int k = 0; k < 7; ++k) {
                    // Seven teeth a side, from 0.1 to 0.88 of the saw's length.
                    const pl::Vec3 at =
                        base + pl::Vec3{static_cast<float>(side) * w, 0, len * (0.1f + 0.13f * k)};
                    p.mesh(head).cone(at, at + pl::Vec3{static_cast<float>(side) * w * 0.7f, 0, 0},
                                      w * 0.25f, 3, Paint::fixed(kTooth));
                }
        }
        return;
    }
    p.bp.style = MotionStyle::Ray;
    const float cy = b.height * 0.55f;
    // What the body does not use becomes the tail: half the length when long, otherwise a quarter,
    // whatever else the tail word says.
    const float bodyL = b.length * (b.tail == "long" ? 0.5f : 0.75f);
    const float zFront = b.length * 0.5f, zBack = zFront - bodyL;
    const pl::Vec3 c{0, cy, (zFront + zBack) * 0.5f};
    // The box takes in the full width with the wings, although the central body below is much
    // narrower.
    p.setBodyBox(c, {b.width * 0.5f, b.height * 0.4f, bodyL * 0.5f});
    const int body = p.part("Body", -1, c, PartRole::Body);
    p.mesh(body).ellipsoid(c, {b.width * 0.14f, b.height * 0.42f, bodyL * 0.48f}, 5, 8,
                           Paint::skin());
    p.at(body).hinge = {0, 1, 0};
    const pl::Vec3 hc{0, cy + b.height * 0.05f, zFront - bodyL * 0.12f};
    const int head = p.part("Head", body, hc, PartRole::Head);
    p.mesh(head).ellipsoid(hc, {b.width * 0.1f, b.height * 0.36f, bodyL * 0.16f}, 4, 8,
                           Paint::skin());
    p.at(head).hinge = {1, 0, 0};
    const float eyeR = std::max(b.head * 0.22f, b.height * 0.16f);
    addEyes(p, head, {b.width * 0.07f, cy + b.height * 0.32f, hc.z + bodyL * 0.02f}, eyeR,
            {0.6f, 0.6f, 0.8f});
    // The wings: lens-shaped tubes from the body out to pointed tips.
    const bool manta = p.has("horn fins");
    for (int side : {-1, 1}) {
        const float sx = static_cast<float>(side);
        // The root lies at 0.1 of the width, inside the body's 0.14, so the seam is hidden. The
        // span of 0.4 then brings the tip to exactly half the width.
        const pl::Vec3 root{sx * b.width * 0.1f, cy, c.z + bodyL * 0.05f};
        const int wing = p.part(side < 0 ? "WingL" : "WingR", body, root, PartRole::Wing, side);
        const float span = b.width * 0.5f - b.width * 0.1f;
        const float sweep = manta ? -bodyL * 0.3f : -bodyL * 0.08f;
        p.mesh(wing).tube(
            {{root, bodyL * 0.4f, b.height * 0.2f},
             {root + pl::Vec3{sx * span * 0.55f, 0, sweep * 0.4f}, bodyL * 0.28f, b.height * 0.12f},
             {root + pl::Vec3{sx * span, 0, sweep}, 0, 0}},
            6, Paint::skin(), 0.2f, 0);
        CreaturePart& wp = p.at(wing);
        // Measured straight out to the side, without the backward sweep.
        wp.reach = span;
        // The hinge runs along the body, and the outward direction passed in changes sign with the
        // side.
        wp.hinge = orientHinge({0, 0, 1}, {sx, 0, 0}, {0, 1, 0});
    }
    // The horns belong to the head's mesh, so they move with it; they point forward and down.
    if (manta)
        for (int side : {-1, 1}) {
            const float sx = static_cast<float>(side);
            const pl::Vec3 base{sx * b.width * 0.06f, cy, zFront - bodyL * 0.05f};
            p.mesh(head).tube(
                {{base, b.height * 0.12f, b.height * 0.2f},
                 {base + pl::Vec3{sx * b.width * 0.02f, -b.height * 0.1f, bodyL * 0.18f}, 0, 0}},
                5, Paint::skin(), 0.2f, 0);
        }
    // The tail: a thin whip of two links, a barb on it when listed.
    const float tailLen = b.length - bodyL;
    // Begins slightly inside the body. Three points make the two links, which meet at half the
    // tail's length.
    const pl::Vec3 t0{0, cy, zBack + bodyL * 0.05f};
    const std::vector<int> tail =
        addChain(p, body, "Tail",
                 {t0, t0 + pl::Vec3{0, 0, -tailLen * 0.5f}, t0 + pl::Vec3{0, 0.05f, -tailLen}},
                 b.height * 0.14f, 0.0f, PartRole::Tail, 4, Paint::skin(), {0, 1, 0});
    // The first link is used by index, so an empty chain has to be ruled out. The barb sits at 0.3
    // of the tail, within that link's half.
    if (p.has("barb") && !tail.empty()) {
        const pl::Vec3 at = t0 + pl::Vec3{0, b.height * 0.1f, -tailLen * 0.3f};
        p.mesh(tail[0]).cone(at, at + pl::Vec3{0, b.height * 0.2f, -tailLen * 0.12f},
                             b.height * 0.06f, 3, Paint::accent());
    }
}

}  // namespace pellora::gen
