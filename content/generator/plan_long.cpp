// Long bodies made of links that a wave runs down: eels, sea snakes, snakes; and the seahorse,
// whose tail is a curling chain.

#include <algorithm>
#include <cmath>

#include "content/generator/body_plan.h"
#include "platform/math/scalar.h"

namespace pellora::gen {

namespace {

// Turns a creature's measurements and feature names into jointed meshes by adding parts to a
// shared Plan. The eel and the snake take one path: a chain of links is laid from neck to tail, a
// head is hung on the first link, and extras are attached through the indices kept in LongBody.
// The seahorse goes without that struct: it blends its torso between two poses, then grows a tail
// from the hip. Order matters throughout, since a part names its parent by index and the parent
// must exist first.
constexpr pl::Color kDark{0.1f, 0.05f, 0.07f, 1};
constexpr pl::Color kTooth{0.98f, 0.97f, 0.92f, 1};
constexpr pl::Color kTongue{0.9f, 0.15f, 0.25f, 1};

// Carries measurements and part indices from the chain to the later steps. body and links are
// filled by addLongBody, but head stays -1 until addSnakeHead has run, so work on the head mesh
// must follow that call.
struct LongBody {
    int body = -1, head = -1;
    std::vector<int> links;  // body first, then the segments toward the tail
    float cy = 0, rx = 0, ry = 0, zNeck = 0, headLen = 0;
};

// The links from the neck back to the tail tip, each a child of the one before; the first one
// is the body. The head sits in front of the body.
LongBody addLongBody(Plan& p, int links, float headShare, float tipShare, bool ribbonFin) {
    const CreatureBody& b = p.body;
    LongBody lb;
    lb.cy = b.height * 0.5f;
    lb.rx = b.width * 0.5f;
    lb.ry = b.height * 0.5f;
    lb.headLen = b.length * headShare;
    // The neck lies 0.8 of a head length behind the front, so the links run a little way under the
    // head. With a length of 10 and a headShare of 0.16, headLen is 1.6 and zNeck is 5 - 1.28 =
    // 3.72.
    lb.zNeck = b.length * 0.5f - lb.headLen * 0.8f;
    const float zTail = -b.length * 0.5f;
    p.setBodyBox({0, lb.cy, 0}, {lb.rx, lb.ry, b.length * 0.5f});
    int parent = -1;
    for (int k = 0; k < links; ++k) {
        // f0 and f1 are the shares of the neck-to-tail run where this link starts and ends. One
        // link's f1 is the next one's f0, so neighbouring ends meet in place and in radius.
        const float f0 = static_cast<float>(k) / static_cast<float>(links);
        const float f1 = static_cast<float>(k + 1) / static_cast<float>(links);
        const float z0 = lb.zNeck + (zTail - lb.zNeck) * f0,
                    z1 = lb.zNeck + (zTail - lb.zNeck) * f1;
        // Squaring f keeps the front thick and leaves the greater part of the narrowing to the
        // rear. With a tipShare of 0.18 the scale is 1 at the neck, 0.795 halfway and 0.18 at the
        // tip.
        auto radius = [&](float f) { return 1.0f - (1.0f - tipShare) * f * f; };
        const float ra = radius(f0), rb = radius(f1), rm = radius((f0 + f1) * 0.5f);
        const pl::Vec3 a{0, lb.cy, z0}, c{0, lb.cy, z1};
        // The pivot is the link's front end, so a turn swings the link from there and carries its
        // children along. The body counts as the first link, which is why the next one is named
        // Seg2.
        const int i = p.part(k == 0 ? "Body" : "Seg" + std::to_string(k + 1), parent, a,
                             k == 0 ? PartRole::Body : PartRole::Segment, 0, k);
        MeshBuilder& m = p.mesh(i);
        m.tube({{a, lb.rx * ra, lb.ry * ra},
                {(a + c) * 0.5f, lb.rx * rm, lb.ry * rm},
                {c, lb.rx * rb, lb.ry * rb}},
               7, Paint::skin(), 0.7f, k + 1 == links ? 1.2f : 0.7f);
        if (ribbonFin) {
            // The strip is outlined in steps along z and y from the link's front centre. It starts
            // at 0.8 of the body's half height, sunk into the skin to leave no gap, and shrinks
            // with ra and rb so that strips on neighbouring links meet.
            const float h = lb.ry * 0.55f;
            m.slab({{0, lb.ry * ra * 0.8f},
                    {0, lb.ry * ra * 0.8f + h * ra},
                    {z1 - z0, lb.ry * rb * 0.8f + h * rb},
                    {z1 - z0, lb.ry * rb * 0.8f}},
                   {0, lb.cy, z0}, {0, 0, 1}, {0, 1, 0}, std::max(lb.rx * 0.12f, 0.03f),
                   Paint::fin());
        }
        CreaturePart& part = p.at(i);
        part.reach = std::fabs(z1 - z0);
        part.hinge = {0, 1, 0};
        lb.links.push_back(i);
        parent = i;
    }
    // front() on an empty vector is undefined, so links must be at least 1. A finned eel also uses
    // links[1] and needs at least 2.
    lb.body = lb.links.front();
    return lb;
}

void addSnakeHead(Plan& p, LongBody& lb, float widen, bool pointed) {
    const CreatureBody& b = p.body;
    const pl::Vec3 hc{0, lb.cy + lb.ry * 0.1f, b.length * 0.5f - lb.headLen * 0.45f};
    lb.head = p.part("Head", lb.body, {0, lb.cy, lb.zNeck}, PartRole::Head);
    MeshBuilder& m = p.mesh(lb.head);
    if (pointed) {
        m.tube({{{0, lb.cy, lb.zNeck}, lb.rx * 0.95f, lb.ry * 0.95f},
                {hc, lb.rx * widen, lb.ry * 1.05f},
                {{0, lb.cy - lb.ry * 0.1f, b.length * 0.5f}, lb.rx * 0.12f, lb.ry * 0.12f}},
               7, Paint::skin(), 0.3f, 0.4f);
    } else {
        // Around hc the half length of 0.58 headLen reaches back to 1.03 headLen behind the front
        // of the body box. The neck is at 0.8, so the head overlaps the first link at the joint.
        m.ellipsoid(hc, {lb.rx * widen, lb.ry * 1.1f, lb.headLen * 0.58f}, 5, 8, Paint::skin());
    }
    p.at(lb.head).hinge = {1, 0, 0};
    // The clamp ties the eyes to the body's thickness: however small or large b.head is, the
    // radius stays between 0.4 and 0.75 of ry.
    const float eyeR = std::clamp(b.head * 0.26f, lb.ry * 0.4f, lb.ry * 0.75f);
    addEyes(p, lb.head, {lb.rx * widen * 0.7f, lb.cy + lb.ry * 0.75f, hc.z + lb.headLen * 0.12f},
            eyeR, {0.8f, 0.35f, 0.8f});
}

}  // namespace

void buildEel(Plan& p) {
    const CreatureBody& b = p.body;
    p.bp.style = MotionStyle::Eel;
    const bool finned = b.fins >= 3;  // a fish-like long body (barracuda) keeps separate fins
    // One fin means a ribbon built into the links, so it bends with them. Three or more mean the
    // separate fins added further down, and a count of 0 or 2 gives neither.
    LongBody lb = addLongBody(p, 6, 0.16f, 0.18f, b.fins == 1);
    const bool pointed = p.has("pointed jaw");
    addSnakeHead(p, lb, 1.05f, pointed);
    const float mouthZ = b.length * 0.5f - lb.headLen * (pointed ? 0.3f : 0.08f);
    const pl::Vec3 mouth{0, lb.cy - lb.ry * 0.3f, mouthZ};
    if (p.has("open mouth")) {
        // The lower jaw hangs open on a dark mouth.
        p.mesh(lb.head).ellipsoid(mouth + pl::Vec3{0, -lb.ry * 0.1f, -lb.headLen * 0.1f},
                                  {lb.rx * 0.7f, lb.ry * 0.35f, lb.headLen * 0.3f}, 3, 7,
                                  Paint::fixed(kDark));
        p.mesh(lb.head).ellipsoid(mouth + pl::Vec3{0, -lb.ry * 0.45f, -lb.headLen * 0.15f},
                                  {lb.rx * 0.8f, lb.ry * 0.22f, lb.headLen * 0.32f}, 3, 7,
                                  Paint::skin());
    } else {
        p.mesh(lb.head).ellipsoid(mouth, {lb.rx * 0.5f, lb.ry * 0.1f, lb.headLen * 0.1f}, 2, 6,
                                  Paint::fixed(kDark));
    }
    if (p.has("teeth"))
        for (int k = 0; k < 5; ++k) {
            // f takes the values -0.5, -0.25, 0, 0.25 and 0.5. It spreads the teeth sideways and
            // also sets the outermost ones 0.1 headLen back, which curves the row around the jaw.
            const float f = static_cast<float>(k) / 4 - 0.5f;
            const pl::Vec3 base = mouth + pl::Vec3{f * lb.rx * 0.8f, lb.ry * 0.05f,
                                                   -std::fabs(f) * lb.headLen * 0.2f};
            p.mesh(lb.head).cone(base, base + pl::Vec3{0, -lb.ry * 0.3f, 0}, lb.ry * 0.08f, 3,
                                 Paint::fixed(kTooth));
        }
    const int last = lb.links.back();
    const pl::Vec3 tip{0, lb.cy, -b.length * 0.5f};
    // The paddle is tested first and so wins over a plain tail fin. Both are children of the last
    // link, with the root slightly ahead of the tip so that it sits inside the body. The paddle's
    // centre bulges past its corners, 2.8 against 2.2 ry, while the plain fin is notched, 1.1
    // against 1.4.
    if (p.has("paddle tail")) {
        addFin(p, last, "TailFin", tip + pl::Vec3{0, 0, lb.ry * 0.4f},
               {{0, lb.ry * 0.3f},
                {-lb.ry * 2.2f, lb.ry * 1.3f},
                {-lb.ry * 2.8f, 0},
                {-lb.ry * 2.2f, -lb.ry * 1.3f},
                {0, -lb.ry * 0.3f}},
               {0, 0, 1}, {0, 1, 0}, std::max(lb.rx * 0.15f, 0.03f), PartRole::TailFin, 0,
               {0, 1, 0});
    } else if (b.tail == "fin" || finned) {
        addFin(p, last, "TailFin", tip + pl::Vec3{0, 0, lb.ry * 0.3f},
               {{0, lb.ry * 0.2f},
                {-lb.ry * 1.4f, lb.ry * 1.0f},
                {-lb.ry * 1.1f, 0},
                {-lb.ry * 1.4f, -lb.ry * 1.0f},
                {0, -lb.ry * 0.2f}},
               {0, 0, 1}, {0, 1, 0}, std::max(lb.rx * 0.12f, 0.03f), PartRole::TailFin, 0,
               {0, 1, 0});
    }
    if (finned) {
        // This offset has to land on links[1]. Six links and a head share of 0.16 make a link
        // 0.872 / 6 = 0.145 body lengths long, so the second spans 0.145 to 0.291 behind the neck
        // and 0.18 falls inside it. Recheck the index when either number changes.
        const pl::Vec3 top{0, lb.cy + lb.ry * 0.8f, lb.zNeck - b.length * 0.18f};
        addFin(p, lb.links[1], "FinDorsal", top,
               {{b.length * 0.05f, 0}, {-b.length * 0.02f, lb.ry * 1.2f}, {-b.length * 0.07f, 0}},
               {0, 0, 1}, {0, 1, 0}, std::max(lb.rx * 0.1f, 0.03f), PartRole::Fin, 0, {0, 0, 1});
        for (int side : {-1, 1}) {
            const float sx = static_cast<float>(side);
            const pl::Vec3 root{sx * lb.rx * 0.8f, lb.cy - lb.ry * 0.4f,
                                lb.zNeck - b.length * 0.03f};
            const pl::Vec3 v = pl::Vec3{sx, -0.5f, 0}.normalized();
            addFin(p, lb.body, side < 0 ? "FinL" : "FinR", root,
                   {{0, 0},
                    {lb.ry * 0.6f, lb.ry * 1.3f},
                    {lb.ry * 1.3f, lb.ry * 0.9f},
                    {lb.ry * 0.9f, 0}},
                   {0, 0, -1}, v, std::max(lb.rx * 0.08f, 0.03f), PartRole::Fin, side,
                   orientHinge({0, 0, 1}, v, {0, 1, 0}));
        }
    }
    if (p.has("sparks")) {
        const int sparks = p.part("Sparks", lb.body, {0, lb.cy, lb.zNeck}, PartRole::Extra);
        for (int k = 0; k < 6; ++k) {
            const float sx = k % 2 == 0 ? 1.0f : -1.0f;
            // k % 2 picks the side and k % 3 the height. As 2 and 3 share no factor, the six
            // sparks get six different pairs, at 0.8, 1.3 or 1.8 ry above the centre line.
            const pl::Vec3 at{sx * lb.rx * 1.9f,
                              lb.cy + lb.ry * (0.8f + 0.5f * static_cast<float>(k % 3)),
                              lb.zNeck - b.length * 0.12f * static_cast<float>(k)};
            p.mesh(sparks).ellipsoid(at, {lb.ry * 0.16f, lb.ry * 0.42f, lb.ry * 0.16f}, 2, 4,
                                     Paint::accent(), pl::Quat::euler(0, 0, sx * 25));
        }
    }
}

void buildSnake(Plan& p) {
    const CreatureBody& b = p.body;
    p.bp.style = MotionStyle::Snake;
    LongBody lb = addLongBody(p, 8, 0.1f, 0.15f, false);
    addSnakeHead(p, lb, 1.35f, false);
    // This point lies inside the head ellipsoid, so the tongue leaves the head without a gap at
    // its base. The mouth is placed from it too, with or without a tongue.
    const pl::Vec3 root{0, lb.cy - lb.ry * 0.25f, b.length * 0.5f - lb.headLen * 0.02f};
    if (p.has("forked tongue")) {
        const int tongue = p.part("Tongue", lb.head, root, PartRole::Extra);
        const float r = std::max(lb.ry * 0.06f, 0.02f);
        const pl::Vec3 fork = root + pl::Vec3{0, -lb.ry * 0.1f, lb.headLen * 0.35f};
        p.mesh(tongue).tube({{root, r, r}, {fork, r, r}}, 3, Paint::fixed(kTongue), 0.2f, 0.2f);
        for (int side : {-1, 1})
            p.mesh(tongue).tube({{fork, r, r},
                                 {fork + pl::Vec3{static_cast<float>(side) * lb.ry * 0.15f,
                                                  -lb.ry * 0.05f, lb.headLen * 0.15f},
                                  0, 0}},
                                3, Paint::fixed(kTongue), 0.2f, 0);
        p.at(tongue).hinge = {1, 0, 0};
    }
    p.mesh(lb.head).ellipsoid(root + pl::Vec3{0, lb.ry * 0.05f, -lb.headLen * 0.05f},
                              {lb.rx * 0.7f, lb.ry * 0.06f, lb.headLen * 0.12f}, 2, 6,
                              Paint::fixed(kDark));
}

void buildSeahorse(Plan& p) {
    const CreatureBody& b = p.body;
    p.bp.style = MotionStyle::Seahorse;
    const float L = b.length, H = b.height, W = b.width;
    // From upright (a seahorse) to leaning forward (a sea dragon, longer than tall).
    const float lean = std::clamp((L / H - 0.4f) / 0.9f, 0.0f, 1.0f);
    auto at = [&](pl::Vec3 upright, pl::Vec3 leaning) {
        return upright + (leaning - upright) * lean;
    };
    const pl::Vec3 neck = at({0, H * 0.74f, -L * 0.05f}, {0, H * 0.62f, L * 0.18f});
    const pl::Vec3 chest = at({0, H * 0.6f, L * 0.12f}, {0, H * 0.55f, L * 0.02f});
    const pl::Vec3 belly = at({0, H * 0.46f, L * 0.1f}, {0, H * 0.5f, -L * 0.12f});
    const pl::Vec3 hip = at({0, H * 0.34f, -L * 0.06f}, {0, H * 0.45f, -L * 0.24f});
    // The torso points blend smoothly with lean, but this radius and the tail path switch over at
    // the halfway mark.
    const float r = std::min(L * (lean > 0.5f ? 0.14f : 0.28f), W * 0.55f);
    p.setBodyBox({0, H * 0.5f, 0}, {W * 0.5f, H * 0.5f, L * 0.5f}, {0, 0, 1}, {0, 1, 0});
    const int body = p.part("Body", -1, chest, PartRole::Body);
    p.mesh(body).tube({{neck, r * 0.6f, r * 0.6f},
                       {chest, r * 0.95f, r},
                       {belly, r, r * 1.05f},
                       {hip, r * 0.65f, r * 0.65f}},
                      8, Paint::skin(), 0.5f, 0.5f);
    p.at(body).hinge = {1, 0, 0};
    // The head with its long snout and a little crown.
    const pl::Vec3 hc = neck + at({0, H * 0.1f, L * 0.05f}, {0, H * 0.08f, L * 0.1f});
    const int head = p.part("Head", body, neck, PartRole::Head);
    const float hr = std::max(b.head * 0.5f, r * 0.8f);
    p.mesh(head).ellipsoid(hc, {hr * 0.75f, hr * 0.9f, hr}, 4, 8, Paint::skin());
    const pl::Vec3 snoutTip = hc + pl::Vec3{0, -hr * 0.2f, hr * 0.9f + L * (0.22f + 0.1f * lean)};
    p.mesh(head).tube({{hc + pl::Vec3{0, -hr * 0.15f, hr * 0.6f}, hr * 0.4f, hr * 0.35f},
                       {snoutTip, hr * 0.22f, hr * 0.2f}},
                      6, Paint::skin(), 0, 0.4f);
    for (int k = 0; k < 3; ++k) {
        const pl::Vec3 base = hc + pl::Vec3{0, hr * 0.8f, -hr * 0.25f * static_cast<float>(k)};
        p.mesh(head).cone(base, base + pl::Vec3{0, hr * 0.35f, -hr * 0.1f}, hr * 0.15f, 4,
                          Paint::accent(1.5f));
    }
    p.at(head).hinge = {1, 0, 0};
    addEyes(p, head, {hr * 0.55f, hc.y + hr * 0.15f, hc.z + hr * 0.25f},
            std::max(hr * 0.42f, b.head * 0.25f), {1, 0.1f, 0.6f});
    // The tail curls down and under.
    const float tr = r * 0.6f;
    std::vector<pl::Vec3> path;
    if (lean < 0.5f) {
        // The upright tail sinks from 0.34 H to 0.05 H while swinging forward, then rises, and its
        // last point turns back from 0.26 L to 0.18 L to close the curl.
        path = {hip,
                {0, H * 0.22f, -L * 0.12f},
                {0, H * 0.11f, -L * 0.02f},
                {0, H * 0.05f, L * 0.14f},
                {0, H * 0.1f, L * 0.26f},
                {0, H * 0.16f, L * 0.18f}};
    } else {
        path = {hip,
                {0, H * 0.38f, -L * 0.34f},
                {0, H * 0.3f, -L * 0.42f},
                {0, H * 0.2f, -L * 0.46f},
                {0, H * 0.12f, -L * 0.4f},
                {0, H * 0.14f, -L * 0.33f}};
    }
    const std::vector<int> tail =
        addChain(p, body, "Tail", path, tr, tr * 0.2f, PartRole::Tail, 6, Paint::skin(), {1, 0, 0});
    // The back fin that flutters, and small side fins behind the head.
    const pl::Vec3 back = (chest + belly) * 0.5f + pl::Vec3{0, 0, -r * 0.9f};
    addFin(p, body, "FinDorsal", back,
           {{0, r * 0.6f}, {-r * 0.9f, r * 0.4f}, {-r * 0.9f, -r * 0.5f}, {0, -r * 0.7f}},
           {0, 0, 1}, {0, 1, 0}, std::max(r * 0.08f, 0.03f), PartRole::Fin, 0, {0, 1, 0});
    for (int side : {-1, 1}) {
        const float sx = static_cast<float>(side);
        const pl::Vec3 root = neck + pl::Vec3{sx * r * 0.55f, -r * 0.3f, -r * 0.1f};
        const pl::Vec3 v = pl::Vec3{sx, 0.2f, 0}.normalized();
        addFin(p, body, side < 0 ? "FinL" : "FinR", root,
               {{0, 0}, {r * 0.3f, r * 0.6f}, {-r * 0.3f, r * 0.55f}}, {0, 0, -1}, v,
               std::max(r * 0.05f, 0.03f), PartRole::Fin, side,
               orientHinge({0, 1, 0}, v, {0, 0, -1}));
    }
    if (p.has("leaf fins")) {
        // Leafy tatters on the body and the tail.
        std::vector<int> hosts = {body};
        hosts.insert(hosts.end(), tail.begin(), tail.end());
        for (std::size_t h = 0; h < hosts.size(); ++h) {
            const pl::Vec3 base = p.pivotOf(hosts[h]);
            for (int side : {-1, 1}) {
                const float sx = static_cast<float>(side);
                // h is 0 for the torso and grows along the tail. The upward share drops from 0.7
                // to -0.05 at h = 3, so leaves further on hang down. The size s falls by 0.15 r a
                // step and would pass zero before h = 9, which limits how many tail links can
                // carry leaves.
                const pl::Vec3 v =
                    pl::Vec3{sx * 0.7f, 0.7f - 0.25f * static_cast<float>(h), 0.1f}.normalized();
                const float s = r * (1.3f - 0.15f * static_cast<float>(h));
                p.mesh(hosts[h]).slab(
                    {{0, 0}, {s * 0.35f, s * 0.5f}, {0.1f * s, s}, {-s * 0.3f, s * 0.55f}},
                    base + pl::Vec3{sx * r * 0.3f, 0, 0}, {0, 0, 1}, v, std::max(r * 0.05f, 0.03f),
                    Paint::secondary());
            }
        }
    }
}

}  // namespace pellora::gen
