/*
 * Checks who sees a material change. Renderers built with the same Material share it until one
 * calls material(), which gives that renderer its own copy; sharedMaterial() returns whatever is
 * in use without copying. The fixture keeps one shared material that the tests compare against.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace pl {
namespace {

TEST(Material, ColourPropertiesByName) {
    Material m;
    EXPECT_EQ(m.getColor("_Color"), Color::white());
    EXPECT_EQ(m.getColor("_Other"), Color::white()) << "unset reads white";
    EXPECT_FALSE(m.hasProperty("_Other"));
    const auto v = m.version();
    m.setColor("_Color", Color(1, 0, 1, 1));
    EXPECT_EQ(m.color(), Color(1, 0, 1, 1));
    EXPECT_GT(m.version(), v);
    EXPECT_EQ(m.emission(), Color::clear());
}

class RendererMaterials : public ::testing::Test {
  protected:
    RendererMaterials() { engine.log().setStderr(false); }
    // The mesh is null because nothing is drawn here; each renderer added starts on the same
    // shared material.
    MeshRenderer& add(const char* name) {
        return engine.createObject(name).addComponent<MeshRenderer>(nullptr, shared);
    }
    Engine engine;
    std::shared_ptr<Material> shared = std::make_shared<Material>("Body");
};

TEST_F(RendererMaterials, MaterialMakesAPrivateCopyOnce) {
    MeshRenderer& a = add("a");
    MeshRenderer& b = add("b");
    a.material().setColor(Color(0, 1, 0, 1));
    EXPECT_NE(a.sharedMaterial(), shared);
    EXPECT_EQ(shared->color(), Color::white()) << "the others keep their colour";
    EXPECT_EQ(b.sharedMaterial()->color(), Color::white());
    // Addresses are compared, not colours, since a second copy would have equal colours and go
    // unnoticed.
    Material* first = &a.material();
    EXPECT_EQ(&a.material(), first) << "one copy, not one per call";
    EXPECT_EQ(a.material().name, "Body (Instance)");
}

TEST_F(RendererMaterials, SharedMaterialRecoloursEveryUser) {
    MeshRenderer& a = add("a");
    MeshRenderer& b = add("b");
    a.sharedMaterial()->setColor(Color(1, 0, 0, 1));
    EXPECT_EQ(b.sharedMaterial()->color(), Color(1, 0, 0, 1));
}

TEST_F(RendererMaterials, CopiedObjectSharesUntilItAsksForItsOwn) {
    MeshRenderer& a = add("a");
    a.material().setColor(Color(0, 0, 1, 1));
    GameObject& copy = engine.instantiate(a.gameObject());
    MeshRenderer* c = copy.getComponent<MeshRenderer>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->sharedMaterial(), a.sharedMaterial());
    // The copied object points at a's private instance but does not count it as its own. Its first
    // material() call therefore copies again, and the yellow set below leaves a blue.
    EXPECT_FALSE(c->hasOwnMaterial());
    c->material().setColor(Color(1, 1, 0, 1));
    EXPECT_EQ(a.material().color(), Color(0, 0, 1, 1));
}

TEST_F(RendererMaterials, NoMaterialGivesADefaultOnAccess) {
    MeshRenderer& r = engine.createObject("r").addComponent<MeshRenderer>();
    // This must be read before material(), because that call creates the default and stores it in
    // the renderer.
    EXPECT_EQ(r.sharedMaterial(), nullptr);
    EXPECT_EQ(r.material().color(), Color::white());
    EXPECT_NE(r.sharedMaterial(), nullptr);
}

}  // namespace
}  // namespace pl
