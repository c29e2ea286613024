/*
 * Turns one catalogue entry and a seed into a finished creature blueprint. makeBlueprint sets up a
 * Plan and hands it to the builder for the entry's shape, which adds parts and draws into their
 * meshes in creature space. The plan's part list and its mesh builders grow in step, so one index
 * serves both. finish then bakes the meshes around their pivots, lifts the creature onto its
 * origin and moves the blueprint out, so a Plan is good for one creature only.
 */
#include "content/generator/body_plan.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace pellora::gen {

// Keeps references to the entry and its body, so the entry must outlive the plan. Mixing the name
// into the seed gives creatures made from the same seed different random streams.
Plan::Plan(const CreatureEntry& e, std::uint64_t seed)
    : entry(e), body(e.body), random(seed ^ hashText(e.name)) {
    skin.colors = e.colors;
    skin.aquatic = e.kind == CreatureKind::Fish;
    // A second hash of the name keeps the skin's seed apart from `random`, so extra draws by a
    // builder do not change the pattern.
    skin.seed = seed ^ hashText(e.name, 99);
    bp.name = e.name;
    bp.shape = e.body.shape;
}

bool Plan::has(std::string_view extra) const {
    return std::find(body.extras.begin(), body.extras.end(), extra) != body.extras.end();
}

bool Plan::hasAny(std::initializer_list<std::string_view> extras) const {
    for (std::string_view x : extras)
        if (has(x)) return true;
    return false;
}

void Plan::setBodyBox(pl::Vec3 centre, pl::Vec3 half, pl::Vec3 bellyDir, pl::Vec3 axis) {
    skin.centre = centre;
    skin.half = half;
    skin.bellyDir = bellyDir;
    skin.axis = axis;
}

// Parts are only appended, so a returned index stays valid while building. `parent` is not
// checked: pass an earlier index, or a negative one for a root.
int Plan::part(std::string name, int parent, pl::Vec3 pivot, PartRole role, int side, int slot) {
    CreaturePart part;
    part.name = std::move(name);
    part.parent = parent;
    part.pivot = pivot;
    part.role = role;
    part.side = side;
    part.slot = slot;
    bp.parts.push_back(std::move(part));
    builders_.emplace_back(skin);
    return static_cast<int>(bp.parts.size()) - 1;
}

CreatureBlueprint Plan::finish() {
    // Starts inside out, so the first vertex sets both corners. With no vertices it stays that way
    // and is reset to zero below, which makes the lift zero too.
    pl::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (std::size_t i = 0; i < bp.parts.size(); ++i) {
        CreaturePart& part = bp.parts[i];
        auto mesh =
            std::make_shared<pl::Mesh>(builders_[i].finish(bp.name + "/" + part.name, part.pivot));
        for (const pl::Vec3& v : mesh->positions) {
            const pl::Vec3 w = v + part.pivot;
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        }
        part.mesh = std::move(mesh);
    }
    if (lo.x > hi.x) lo = hi = {};
    // The lowest point rests on the creature's origin: walkers stand on the plane, swimmers
    // float above it by their start height.
    const pl::Vec3 lift{0, -lo.y, 0};
    // Vertices are relative to their pivot and pivots are in creature space, not relative to the
    // parent, so moving each pivot moves everything once. A lowest point of -0.3 lifts all by 0.3
    // and puts boundsMin.y at 0.
    for (CreaturePart& part : bp.parts)
        part.pivot += lift;
    bp.boundsMin = lo + lift;
    bp.boundsMax = hi + lift;
    return std::move(bp);
}

// Walks from the part up to its root, putting names in front, as in "Body/Tail1/Tail2". An index
// out of range gives an empty path; a loop among the parents would never end.
std::string CreatureBlueprint::pathOf(int i) const {
    std::string path;
    for (int k = i; k >= 0 && k < static_cast<int>(parts.size());
         k = parts[static_cast<std::size_t>(k)].parent)
        path = path.empty() ? parts[static_cast<std::size_t>(k)].name
                            : parts[static_cast<std::size_t>(k)].name + "/" + path;
    return path;
}

std::vector<int> CreatureBlueprint::partsWith(PartRole role) const {
    std::vector<int> out;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].role == role) out.push_back(static_cast<int>(i));
    return out;
}

// Returns the first match when names repeat, and -1 when there is none.
int CreatureBlueprint::find(const std::string& n) const {
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == n) return static_cast<int>(i);
    return -1;
}

int CreatureBlueprint::triangleCount() const {
    int n = 0;
    for (const CreaturePart& p : parts)
        if (p.mesh) n += p.mesh->triangleCount();
    return n;
}

CreatureBlueprint makeBlueprint(const CreatureEntry& entry, std::uint64_t seed) {
    static const std::map<std::string, std::function<void(Plan&)>, std::less<>> plans = {
        {"fish", buildFish},         {"shark", buildShark},
        {"puffer", buildPuffer},     {"eel", buildEel},
        {"seahorse", buildSeahorse}, {"whale", buildWhale},
        {"dolphin", buildWhale},     {"ray", buildRay},
        {"jelly", buildJelly},       {"octopus", buildOctopus},
        {"crab", buildCrab},         {"starfish", buildStarfish},
        {"turtle", buildTurtle},     {"quadruped", buildQuadruped},
        {"biped", buildBiped},       {"lizard", buildLizard},
        {"snake", buildSnake},       {"frog", buildFrog},
        {"bird", buildBird},         {"insect", buildInsect},
        {"spider", buildSpider},
    };
    Plan plan(entry, seed);
    auto it = plans.find(entry.body.shape);
    // The order of the fallbacks matters: wings are tested before legs, so an unknown shape with
    // two wings and two legs becomes a bird. One to three legs give a biped, and none at all a
    // fish.
    if (it != plans.end()) {
        it->second(plan);
    } else if (entry.body.wings > 0) {
        buildBird(plan);  // an unknown shape: the nearest family by what it has
    } else if (entry.body.legs >= 4) {
        buildQuadruped(plan);
    } else if (entry.body.legs > 0) {
        buildBiped(plan);
    } else {
        buildFish(plan);
    }
    return plan.finish();
}

}  // namespace pellora::gen
