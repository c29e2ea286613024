/*
 * Checks how a scene change is spread over frames and what lives through it. A load request is
 * only noted; the end of the current frame drops the old scene, and the next frame builds the new
 * one without running game time, routines or drawing. Objects marked with dontDestroyOnLoad stay,
 * and the Keeper component uses that mark to remove duplicates when its scene is loaded again.
 * Tests step the engine one frame at a time, since each frame shows a different stage of the
 * change.
 */
#include <gtest/gtest.h>

#include "tests/platform/core/probe.h"

using namespace pl;

namespace {

// Keeps one persistent object per "keeper" tag. At the first load no other tagged object is
// persistent, so it marks its own; on a reload it finds the earlier one and destroys itself.
class Keeper : public ComponentOf<Keeper> {
    PL_COMPONENT("Keeper");

  public:
    void onCreated() override {
        // A second copy brought in by a reload removes itself.
        for (GameObject* o : engine().findAllWithTag("keeper"))
            if (o != &gameObject() && engine().isPersistent(*o)) {
                engine().destroy(gameObject());
                // Leaving here keeps the copy from being marked persistent.
                return;
            }
        engine().dontDestroyOnLoad(gameObject());
    }
};

// Counts the frames drawn, and where routines waiting for the drawn frame resume.
struct DrawCounter : EngineSystem {
    int drawn = 0;
    void render(Engine&) override { ++drawn; }
};

class FrameWatcher : public ComponentOf<FrameWatcher> {
    PL_COMPONENT("FrameWatcher");

  public:
    // Owned by the test and set before watch starts, as the routine uses it without a null check.
    std::vector<std::int64_t>* resumed = nullptr;
    Routine watch() {
        for (;;) {
            co_await end_of_frame();
            resumed->push_back(time().frameCount());
        }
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
    // Indexes follow the order of registration: 0 is SampleScene and 1 is Garaj. This call builds
    // at once instead of waiting for a frame.
    ASSERT_TRUE(e.loadSceneNow(0));
    e.frame(0.016f);
    // References are used because they read as empty after destruction, which tells the old level
    // from the one that is built later under the same name.
    Ref<GameObject> app = e.findWithTag("keeper");
    Ref<GameObject> level = e.find("level");
    ASSERT_TRUE(app && level);

    EXPECT_TRUE(e.loadScene("SampleScene"));
    EXPECT_TRUE(level) << "a load waits for the end of the frame";
    e.frame(0.016f);
    EXPECT_FALSE(level);
    EXPECT_TRUE(app) << "the survivor stays";
    EXPECT_EQ(builds, 1) << "the new scene is built at the end of the next frame";
    EXPECT_EQ(e.activeSceneName(), "SampleScene");
    e.frame(0.016f);
    EXPECT_EQ(builds, 2);
    // One more frame lets the deferred destruction of the second keeper go through.
    e.frame(0.016f);
    EXPECT_EQ(e.findAllWithTag("keeper").size(), 1u) << "the second copy removed itself";
    EXPECT_EQ(e.findAllWithTag("keeper")[0], app.get());
    EXPECT_NE(e.find("level"), nullptr);

    EXPECT_TRUE(e.loadScene(1));
    e.frame(0.016f);
    EXPECT_EQ(e.find("level"), nullptr);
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
    // No scene is registered, so an index is refused just as an unknown name is.
    EXPECT_FALSE(e.loadScene(3));
    EXPECT_TRUE(cap.contains("no scene named Nowhere"));
}

TEST(Scenes, TheFrameThatBuildsASceneIsNoGameFrame) {
    Engine e;
    DrawCounter counter;
    e.addSystem(counter);
    std::vector<std::int64_t> resumed;
    e.registerScene("one", [](Engine& en) { en.createObject("one"); });
    e.registerScene("two", [](Engine& en) { en.createObject("two"); });
    ASSERT_TRUE(e.loadSceneNow(0));
    GameObject& keeper = e.createObject("keeper");
    // The watcher's object must outlive scene "one", or its routine would end with it and the list
    // of frames would stop at 2.
    e.dontDestroyOnLoad(keeper);
    auto& watcher = keeper.addComponent<FrameWatcher>();
    watcher.resumed = &resumed;
    watcher.startRoutine(watcher.watch());
    e.frame(0.016f);  // frame 1
    ASSERT_TRUE(e.loadScene("two"));
    e.frame(0.016f);  // frame 2, drawn with "one"; then "one" goes
    EXPECT_EQ(e.find("one"), nullptr);
    // Stored so that the building frame can be shown to add no game time, not even its 0.016 s.
    const double time = e.time().time();
    e.frame(0.016f);  // "two" is built, and nothing else happens
    EXPECT_NE(e.find("two"), nullptr);
    EXPECT_EQ(counter.drawn, 2) << "the screen keeps its last picture";
    EXPECT_EQ(e.time().frameCount(), 2);
    EXPECT_EQ(e.time().time(), time);
    EXPECT_EQ(resumed, (std::vector<std::int64_t>{1, 2})) << "no routine ran";
    e.frame(0.016f);  // frame 3, drawn with "two"
    EXPECT_EQ(counter.drawn, 3);
    EXPECT_EQ(resumed, (std::vector<std::int64_t>{1, 2, 3}));

    // A second request before the first is built wins: the first scene is never built.
    ASSERT_TRUE(e.loadScene("one"));
    // This frame drops the current scene and leaves "one" waiting to be built; the request below
    // replaces it before the next frame builds.
    e.frame(0.016f);
    ASSERT_TRUE(e.loadScene("two"));
    e.frame(0.016f);
    EXPECT_EQ(e.find("one"), nullptr);
    EXPECT_NE(e.find("two"), nullptr);
    EXPECT_EQ(e.activeSceneName(), "two");
}
