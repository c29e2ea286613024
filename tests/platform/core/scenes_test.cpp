#include <gtest/gtest.h>

#include "tests/platform/core/probe.h"

using namespace pl;

namespace {

class Keeper : public ComponentOf<Keeper> {
    PL_COMPONENT("Keeper");

  public:
    void onCreated() override {
        // A second copy brought in by a reload removes itself.
        for (GameObject* o : engine().findAllWithTag("keeper"))
            if (o != &gameObject() && engine().isPersistent(*o)) {
                engine().destroy(gameObject());
                return;
            }
        engine().dontDestroyOnLoad(gameObject());
    }
};

}  // namespace

TEST(Scenes, ReloadKeepsSurvivorsDropsTheRestAndTakesEffectAfterTheFrame) {
    Engine e;
    int builds = 0;
    e.registerScene("SampleScene", [&](Engine& en) {
        ++builds;
        auto& keeper = en.createObject("app");
        keeper.setTag("keeper");
        keeper.addComponent<Keeper>();
        en.createObject("level");
    });
    e.registerScene("Garaj", [](Engine& en) { en.createObject("garage"); });
    ASSERT_TRUE(e.loadSceneNow(0));
    e.frame(0.016f);
    Ref<GameObject> app = e.findWithTag("keeper");
    Ref<GameObject> level = e.find("level");
    ASSERT_TRUE(app && level);

    EXPECT_TRUE(e.loadScene("SampleScene"));
    EXPECT_TRUE(level) << "a load waits for the end of the frame";
    e.frame(0.016f);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(level);
    EXPECT_TRUE(app) << "the survivor stays";
    e.frame(0.016f);
    EXPECT_EQ(e.findAllWithTag("keeper").size(), 1u) << "the second copy removed itself";
    EXPECT_EQ(e.findAllWithTag("keeper")[0], app.get());
    EXPECT_NE(e.find("level"), nullptr);

    EXPECT_TRUE(e.loadScene(1));
    e.frame(0.016f);
    EXPECT_EQ(e.activeSceneName(), "Garaj");
    EXPECT_EQ(e.activeSceneIndex(), 1);
    EXPECT_NE(e.find("garage"), nullptr);
    EXPECT_EQ(e.find("level"), nullptr);
    EXPECT_TRUE(app);
    EXPECT_EQ(e.rootObjects().size(), 1u) << "survivors are not roots of the active scene";
}

TEST(Scenes, UnknownSceneIsLoggedAndIgnored) {
    Engine e;
    e.log().setStderr(false);
    LogCapture cap(e.log());
    EXPECT_FALSE(e.loadScene("Nowhere"));
    EXPECT_FALSE(e.loadScene(3));
    EXPECT_TRUE(cap.contains("no scene named Nowhere"));
}
