// Creature models: every catalogue entry becomes a tree of parts with sound meshes, the shapes
// look different from one another, and building is deterministic and cached.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "content/generator/creature_blueprint.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"
#include "tests/content/generator/generator_fixture.h"

using namespace pellora;
using namespace pellora::gen;

namespace {

// Six times the signed volume: positive when the faces wind outward.
double signedVolume(const pl::Mesh& m) {
    double v = 0;
    // Stops before an incomplete last triangle instead of reading past the indices.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const pl::Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                       c = m.positions[m.indices[t + 2]];
        // Each triangle and the origin span a tetrahedron, counted positive or negative by the
        // side the face shows. For a closed mesh the parts outside it cancel out, so its position
        // does not matter.
        v += dot(a, cross(b, c));
    }
    return v;
}

// A coarse side view (z, y) and top view (z, x) of the model, 12 x 12 cells each, as bits.
std::vector<bool> silhouette(const CreatureBlueprint& bp) {
    constexpr int kCells = 12;
    // 144 cells for the side view, then 144 for the top view.
    std::vector<bool> bits(2 * kCells * kCells, false);
    const pl::Vec3 lo = bp.boundsMin, size = bp.boundsMax - bp.boundsMin;
    auto cell = [&](float v, float l, float s) {
        // Scales to the model's own size, so outlines compare by form and not by scale: with a low
        // end of 0 and a size of 2, the value 1 falls in cell 6. The top edge would give 12 and is
        // clamped to 11; the lower limit on the size keeps a flat model from dividing by zero.
        return std::clamp(static_cast<int>((v - l) / std::max(s, 1e-3f) * kCells), 0, kCells - 1);
    };
    for (const CreaturePart& part : bp.parts)
        for (const pl::Vec3& p : part.mesh->positions) {
            // Mesh positions are relative to the part's pivot, while the bounds are those of the
            // whole model.
            const pl::Vec3 w = p + part.pivot;
            // Only vertices mark cells; a large face leaves the cells between its corners unset.
            bits[static_cast<std::size_t>(cell(w.z, lo.z, size.z) * kCells +
                                          cell(w.y, lo.y, size.y))] = true;
            bits[static_cast<std::size_t>(kCells * kCells + cell(w.z, lo.z, size.z) * kCells +
                                          cell(w.x, lo.x, size.x))] = true;
        }
    return bits;
}

}  // namespace

using Model = pellora::test::FactoryFixture;

TEST_F(Model, EveryCreatureBuildsPartsWithOutwardFacingMeshes) {
    const CreatureCatalogue& cat = pellora::test::realCatalogue();
    ASSERT_EQ(cat.size(), 87);
    for (const CreatureEntry& e : cat.creatures) {
        SCOPED_TRACE(e.name);
        const auto bp = factory.blueprint(e.index);
        ASSERT_NE(bp, nullptr);
        EXPECT_GE(bp->parts.size(), 5u) << "body, head, eyes and more";
        EXPECT_EQ(bp->partsWith(PartRole::Body).size(), 1u);
        EXPECT_GE(bp->partsWith(PartRole::Eye).size(), 2u) << "big eyes";
        std::set<std::string> paths;
        for (std::size_t i = 0; i < bp->parts.size(); ++i) {
            const CreaturePart& part = bp->parts[i];
            SCOPED_TRACE(part.name);
            ASSERT_TRUE(part.mesh);
            EXPECT_GT(part.mesh->triangleCount(), 0);
            EXPECT_TRUE(part.mesh->valid());
            EXPECT_GT(signedVolume(*part.mesh), 0) << "faces wind outward";
            // With parents first, one forward pass over the list can build the tree. Top parts
            // have a negative parent and pass too.
            EXPECT_LT(part.parent, static_cast<int>(i)) << "parents come first";
            // Clips address parts by path, so two parts with the same path could not be told
            // apart.
            EXPECT_TRUE(paths.insert(bp->pathOf(static_cast<int>(i))).second) << "paths are unique";
        }
        const int tris = bp->triangleCount();
        EXPECT_GE(tris, 200);
        EXPECT_LE(tris, 2500) << "low-poly";
        // The model stands on the ground and is about the catalogue's size.
        EXPECT_NEAR(bp->boundsMin.y, 0, 1e-4f);
        const pl::Vec3 size = bp->boundsMax - bp->boundsMin;
        // (Winged creatures list their span as their width; their wings are folded here.)
        const float want = std::max(
            {e.body.length, e.body.height, e.body.wings > 0 ? e.body.width * 0.5f : e.body.width});
        const float got = std::max({size.x, size.y, size.z});
        // The limits are loose because shapes fill their listed size differently: for a wanted
        // size of 2, anything between 1.2 and 3.2 passes.
        EXPECT_GT(got, want * 0.6f);
        EXPECT_LT(got, want * 1.6f);
    }
}

TEST_F(Model, NoTwoCreaturesShareASilhouette) {
    const CreatureCatalogue& cat = pellora::test::realCatalogue();
    std::map<std::vector<bool>, std::string> seen;
    int differentShapePairsAlike = 0;
    std::vector<std::pair<std::string, std::vector<bool>>> firstOfShape;
    for (const CreatureEntry& e : cat.creatures) {
        const auto bp = factory.blueprint(e.index);
        ASSERT_NE(bp, nullptr);
        std::vector<bool> key = silhouette(*bp);
        // The part count and proportions belong to the silhouette too.
        const pl::Vec3 s = bp->boundsMax - bp->boundsMin;
        // The silhouette is scaled per axis and loses proportions, so they are added here in steps
        // of 0.05: a ratio of 0.5 gives 10. Six bits are kept, so ratios from 3.2 upwards wrap
        // round to small numbers.
        for (float v : {s.x / s.z, s.y / s.z})
            for (int bit = 0; bit < 6; ++bit)
                key.push_back((static_cast<int>(v * 20) >> bit) & 1);
        for (int bit = 0; bit < 6; ++bit)
            key.push_back((bp->parts.size() >> bit) & 1);
        // When the key exists already, emplace changes nothing and `it` points at the earlier
        // creature, which the message names.
        auto [it, fresh] = seen.emplace(key, e.name);
        EXPECT_TRUE(fresh) << e.name << " looks like " << it->second;
        // Keeps the plain silhouette of the first creature of each shape, without the added bits,
        // so the comparison below counts cells only.
        if (std::none_of(firstOfShape.begin(), firstOfShape.end(),
                         [&](const auto& f) { return f.first == e.body.shape; }))
            firstOfShape.push_back({e.body.shape, silhouette(*bp)});
    }
    // Different body plans differ in outline, not only in size: a good share of the 2 x 144
    // cells differ between the first creatures of any two shapes.
    for (std::size_t a = 0; a < firstOfShape.size(); ++a)
        for (std::size_t b = a + 1; b < firstOfShape.size(); ++b) {
            int diff = 0;
            for (std::size_t k = 0; k < firstOfShape[a].second.size(); ++k)
                diff += firstOfShape[a].second[k] != firstOfShape[b].second[k];
            // Fewer than 12 of the 288 cells differing counts as alike. A few such pairs are
            // tolerated below, so a new shape may use up that allowance.
            if (diff < 12) ++differentShapePairsAlike;
        }
    EXPECT_LE(differentShapePairsAlike, 3) << "of " << firstOfShape.size() << " shapes";
}

TEST_F(Model, TheSameSeedBuildsTheSameModelAndAnotherSeedRepaintsIt) {
    const CreatureEntry& koi = *pellora::test::realCatalogue().find(35);  // spotted
    // Calls makeBlueprint directly, because a cached blueprint from the factory would equal itself
    // and prove nothing about repeated building.
    const CreatureBlueprint a = makeBlueprint(koi, 7), b = makeBlueprint(koi, 7),
                            c = makeBlueprint(koi, 8);
    ASSERT_EQ(a.parts.size(), b.parts.size());
    bool sameColours = true;
    for (std::size_t i = 0; i < a.parts.size(); ++i) {
        EXPECT_EQ(a.parts[i].mesh->positions, b.parts[i].mesh->positions);
        EXPECT_EQ(a.parts[i].mesh->colors, b.parts[i].mesh->colors);
        // Reads the third model with the first one's part numbers: the seed may change the paint
        // but not the list of parts.
        sameColours = sameColours && a.parts[i].mesh->colors == c.parts[i].mesh->colors;
    }
    EXPECT_FALSE(sameColours) << "the spots move with the seed";
}

TEST_F(Model, BuildMakesTheCreatureWithItsStateMachineAndPartsThatItsClipsName) {
    pl::Engine engine;
    engine.log().setStderr(false);
    // A sample from both grids: four fish, then six animals from 48 on.
    for (int index : {0, 6, 10, 15, 48, 55, 64, 79, 82, 85}) {
        const CreatureEntry& e = *factory.entry(index);
        SCOPED_TRACE(e.name);
        pl::GameObject& creature = factory.build(engine, index, nullptr);
        EXPECT_EQ(creature.name(), e.name);
        pl::GameObject* model = creature.child(0);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->name(), "Model");
        auto* animator = model->getComponent<pl::Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_TRUE(animator->controller());
        ASSERT_EQ(animator->controller()->states.size(), e.animator.states.size());
        // One renderer per part, so no part is lost or drawn twice on the way from blueprint to
        // objects.
        EXPECT_EQ(model->getComponentsInChildren<pl::MeshRenderer>().size(),
                  factory.blueprint(index)->parts.size());
        // Clips pose parts by their path below "Model". A path that finds no child would leave
        // that part still while the rest moves, so each one is looked up.
        for (const pl::AnimatorState& st : animator->controller()->states)
            for (const pl::PartCurves& curves : st.clip->parts)
                EXPECT_NE(model->findChild(curves.path), nullptr)
                    << st.name << " poses " << curves.path;
        // The body casts the creature's contact shadow.
        auto* body = model->findChild("Body")->getComponent<pl::MeshRenderer>();
        EXPECT_TRUE(body->castsContactShadow);
    }
}

TEST_F(Model, CopiesShareTheMeshesMadeOnce) {
    pl::Engine engine;
    engine.log().setStderr(false);
    pl::GameObject& a = factory.build(engine, 62, nullptr);
    pl::GameObject& b = factory.build(engine, 62, nullptr);
    // Copying an existing creature is a second way to get one, besides building it again; both
    // must share the meshes.
    pl::GameObject& c = engine.instantiate(a);
    auto ra = a.getComponentsInChildren<pl::MeshRenderer>(),
         rb = b.getComponentsInChildren<pl::MeshRenderer>(),
         rc = c.getComponentsInChildren<pl::MeshRenderer>();
    ASSERT_EQ(ra.size(), rb.size());
    ASSERT_EQ(ra.size(), rc.size());
    for (std::size_t i = 0; i < ra.size(); ++i) {
        // Compares which mesh each renderer holds, not its geometry: equal copies would fail, as
        // they would cost memory for each creature.
        EXPECT_EQ(ra[i]->mesh, rb[i]->mesh);
        EXPECT_EQ(ra[i]->mesh, rc[i]->mesh);
    }
    // The controller is shared in the same way between the factory and the creatures it builds.
    EXPECT_EQ(factory.controller(62), a.child(0)->getComponent<pl::Animator>()->controller());
}

TEST_F(Model, AnUnknownIndexIsLoggedAndGivesAnEmptyObject) {
    pl::Engine engine;
    engine.log().setStderr(false);
    // build returns a reference, so even an unknown index has to yield an object; it is named
    // after the index and has no children.
    pl::GameObject& o = factory.build(engine, 999, nullptr);
    EXPECT_EQ(o.name(), "Creature 999");
    EXPECT_EQ(o.childCount(), 0);
    EXPECT_TRUE(capture.contains("generator: no creature 999"));
    // Valid indices run from 0 to 86, so -1 and 87 test both edges. These lookups return null,
    // unlike build.
    EXPECT_EQ(factory.blueprint(-1), nullptr);
    EXPECT_EQ(factory.clip(-1, "walk"), nullptr);
    EXPECT_EQ(factory.sound(87, "voice"), nullptr);
    EXPECT_EQ(factory.buttonPicture(87), nullptr);
}

TEST_F(Model, AnUnknownShapeIsLoggedAndBuiltFromWhatItHas) {
    CreatureCatalogue cat;
    // A copy, so the changes below leave the shared catalogue as it is for other tests.
    CreatureEntry e = *pellora::test::realCatalogue().find(48);
    // It is the only entry in this catalogue, so its index has to match position 0.
    e.index = 0;
    e.body.shape = "dragon";
    cat.creatures.push_back(e);
    // Given the fixture's log, so the capture sees what this second factory reports.
    CreatureFactory f(cat, log);
    const auto bp = f.blueprint(0);
    ASSERT_NE(bp, nullptr);
    // Only the shape's name was changed; the rest of the body data is still the dog's, and the
    // four legs show that it is used.
    EXPECT_EQ(bp->partsWith(PartRole::Leg).size(), 4u) << "four legs: a quadruped";
    EXPECT_TRUE(capture.contains("generator: Dog: unknown body shape \"dragon\""));
}
