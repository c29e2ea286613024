#pragma once
// What the body plans share while one creature's model is made: the catalogue entry, the skin
// pattern, the parts made so far with their mesh builders, and helpers for the parts many plans
// have (eyes, legs, ears, horns, tails, fins). Internal to the generator.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "content/generator/creature_blueprint.h"
#include "content/generator/gen_random.h"
#include "content/generator/mesh_builder.h"

namespace pellora::gen {

class Plan {
  public:
    Plan(const CreatureEntry& entry, std::uint64_t seed);

    const CreatureEntry& entry;
    const CreatureBody& body;
    SkinPattern skin;
    CreatureBlueprint bp;
    GenRandom random;

    // True when the body plan lists `extra` ("mane", "trunk", ...).
    bool has(std::string_view extra) const;
    bool hasAny(std::initializer_list<std::string_view> extras) const;
    // Lays the skin pattern out over the body's box; call before drawing any part.
    void setBodyBox(pl::Vec3 centre, pl::Vec3 half, pl::Vec3 bellyDir = {0, -1, 0},
                    pl::Vec3 axis = {0, 0, 1});

    // A new part; its mesh is drawn into mesh(index) in creature space.
    int part(std::string name, int parent, pl::Vec3 pivot, PartRole role, int side = 0,
             int slot = 0);
    MeshBuilder& mesh(int index) { return builders_[static_cast<std::size_t>(index)]; }
    CreaturePart& at(int index) { return bp.parts[static_cast<std::size_t>(index)]; }
    pl::Vec3 pivotOf(int index) const { return bp.parts[static_cast<std::size_t>(index)].pivot; }

    // The finished model: meshes around their pivots, bounds, empty parts dropped.
    CreatureBlueprint finish();

  private:
    std::deque<MeshBuilder> builders_;  // a deque: references stay valid as parts are added
};

// ---- parts many plans share (body_parts.cpp)

// `axis` or its opposite: the one whose small positive turn moves `offset` toward `wanted`.
inline pl::Vec3 orientHinge(pl::Vec3 axis, pl::Vec3 offset, pl::Vec3 wanted) {
    const pl::Vec3 moved = pl::Quat::angleAxis(5, axis) * offset;
    return dot(moved - offset, wanted) >= 0 ? axis : -axis;
}

// Mirror of a point to the other side (x negated).
inline pl::Vec3 mirrorX(pl::Vec3 p) {
    return {-p.x, p.y, p.z};
}

// A pair of big cartoon eyes: white, a large dark pupil looking along `look` (for the right
// eye; the left one mirrors it) and a glint. `right` is the right eye's centre.
void addEyes(Plan& p, int parent, pl::Vec3 right, float radius, pl::Vec3 look);
// One eye, for creatures whose eyes do not come in a mirrored pair (eye stalks, many eyes).
int addEye(Plan& p, int parent, const std::string& name, pl::Vec3 centre, float radius,
           pl::Vec3 look, int side);

enum class Foot { None, Paw, Hoof, Column, Bird, Flipper, BigPaw };
// A leg from `hip` straight down to the ground (y = 0) with a foot; swings forward and back.
int addLeg(Plan& p, int parent, const std::string& name, pl::Vec3 hip, float radiusTop,
           float radiusBottom, Foot foot, int side, int slot, const Paint& paint = Paint::skin());
// A thin bent leg: out from `hip` to a knee, then down to the foot on the ground (insects,
// spiders, crabs, lizards). Sweeps forward and back about the vertical.
int addBentLeg(Plan& p, int parent, const std::string& name, pl::Vec3 hip, pl::Vec3 knee,
               pl::Vec3 foot, float radius, int side, int slot, const Paint& paint);

enum class EarKind { None, Round, Long, Pointy };
EarKind earKind(const std::string& text);
// A pair of ears on a head of radius `headRadius` centred at `head` (the right ear's base is
// given); they twitch about the head's long axis.
void addEars(Plan& p, int parent, EarKind kind, pl::Vec3 rightBase, float size, const Paint& outer,
             const Paint& inner);

// A chain of `links` tapering tube links from `start` along `path` points (path[0] = start);
// each link is a child of the one before. Returns the link indices from the root.
std::vector<int> addChain(Plan& p, int parent, const std::string& name,
                          const std::vector<pl::Vec3>& path, float radiusStart, float radiusEnd,
                          PartRole role, int sides, const Paint& paint, pl::Vec3 hinge,
                          float squash = 1);

// A fin plate on part `parent` (see MeshBuilder::slab), as its own part at `pivot`.
int addFin(Plan& p, int parent, const std::string& name, pl::Vec3 pivot,
           const std::vector<pl::Vec2>& outline, pl::Vec3 u, pl::Vec3 v, float thickness,
           PartRole role, int side, pl::Vec3 hinge, const Paint& paint = Paint::fin());

// Builds the plans (one file per family).
void buildFish(Plan& p);
void buildShark(Plan& p);
void buildPuffer(Plan& p);
void buildEel(Plan& p);
void buildSeahorse(Plan& p);
void buildWhale(Plan& p);
void buildRay(Plan& p);
void buildJelly(Plan& p);
void buildOctopus(Plan& p);
void buildCrab(Plan& p);
void buildStarfish(Plan& p);
void buildTurtle(Plan& p);
void buildQuadruped(Plan& p);
void buildBiped(Plan& p);
void buildLizard(Plan& p);
void buildSnake(Plan& p);
void buildFrog(Plan& p);
void buildBird(Plan& p);
void buildInsect(Plan& p);
void buildSpider(Plan& p);

}  // namespace pellora::gen
