// The launch flow of the application shell: the loading canvas and its time-out, the
// first-opening screen and its one restart, duplicates after a reload, scene switches.

#include "app/IlkAcilis.h"
#include "app/RestartSameScene.h"
#include "app/StartScene.h"
#include "platform/ui/button.h"
#include "tests/ads/ad_fixture.h"

namespace pellora::test {
namespace {

// Each test builds its own AdWorld, moves simulated time forward with run or runUntil, then reads
// the engine's objects, the log and the server's hit counts. The two loading canvas tests set the
// ad's behaviour in the options before the world is made, while the tests that need the launch ad
// out of the way call passLaunchAd first. Pointers taken before a scene load are compared with
// lookups made after it, to tell kept objects from rebuilt ones; the count by name catches
// duplicates.
int countNamed(const pl::Engine& e, const std::string& name) {
    int n = 0;
    e.forEachObject([&](pl::GameObject& o) {
        if (o.name() == name) ++n;
        return true;
    });
    return n;
}

TEST(LaunchTest, LoadingCanvasHidesAfterTenSecondsWithoutAnAd) {
    FixtureOptions o;
    o.behaviour.loadDelaySeconds = 100;  // the launch ad never arrives in time
    AdWorld w(o);
    pl::GameObject* loading = w.app().acilisLoadingCanvas.get();
    ASSERT_NE(loading, nullptr);
    // The two runs bracket the ten-second limit in steps of 0.02 s: still up at 9.9 s, gone by
    // 10.1 s.
    w.run(9.9f, 0.02f);
    EXPECT_TRUE(loading->activeSelf());
    w.run(0.2f, 0.02f);
    EXPECT_FALSE(loading->activeSelf());
    // No ad is on the screen, so it was the time-out that hid the canvas.
    EXPECT_FALSE(w.admob->fullScreenAdShowing());
}

TEST(LaunchTest, AFailedLaunchAdHidesTheLoadingCanvasAtOnce) {
    FixtureOptions o;
    o.behaviour.fill = false;
    AdWorld w(o);
    ASSERT_TRUE(w.runUntil([&] { return w.logs->has("xxx Uygulama Açılış Load Failed"); }, 3));
    EXPECT_FALSE(w.app().acilisLoadingCanvas->activeSelf());
    // Well under the ten-second limit, so the failure itself hid the canvas and not the time-out.
    EXPECT_LT(w.engine.time().time(), 1.0);
}

TEST(LaunchTest, FirstOpeningScreenOffersStartAfterTwoSecondsAndRestartsOnce) {
    AdWorld w;
    // findAny also returns inactive objects, and the start button is still inactive at this point.
    pl::GameObject* screen = w.engine.findAny("IlkAcilis");
    pl::GameObject* start = w.engine.findAny("StartButton");
    pl::GameObject* text = w.engine.findAny("LoadingText");
    ASSERT_TRUE(screen && start && text);
    w.run(1.9f, 0.02f);
    EXPECT_FALSE(start->activeSelf());
    EXPECT_TRUE(text->activeSelf());
    w.run(0.2f, 0.02f);
    EXPECT_TRUE(start->activeSelf());
    EXPECT_FALSE(text->activeSelf());

    AppManager* app = &w.app();
    // Calls the button's handler directly, so the flag can be checked before the next run brings
    // in the reloaded scene.
    start->getComponent<pl::Button>()->onClick.invoke(w.engine, "test");
    EXPECT_TRUE(app->openedapp) << "set before the reloaded scene is made";
    w.run(0.1f, 0.02f);
    pl::GameObject* again = w.engine.findAny("IlkAcilis");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, screen);
    EXPECT_FALSE(again->activeSelf()) << "the reloaded opening screen hides itself";
    w.run(2.5f, 0.02f);
    pl::GameObject* newStart = w.engine.findAny("StartButton");
    // The hierarchy is asked, not the button's own flag: after 2.5 s ButonAc may have switched the
    // button on, but its hidden parent screen still keeps it out of sight.
    EXPECT_FALSE(newStart->activeInHierarchy()) << "ButonAc on the hidden screen shows nothing";
}

TEST(LaunchTest, AReloadLeavesOneOfEachPersistentObjectWithItsState) {
    AdWorld w;
    w.server.set("/adManager.txt",
                 configFor(kPackage, R"({"firmaGecis":["qv"],"reklamYuzdesi":4})"));
    passLaunchAd(w);
    AppManager* app = &w.app();
    ASSERT_EQ(app->reklamyuzdesi, 4);
    // A value set by hand, which the served configuration does not hold; a copy taking over after
    // a reload could not show 9.
    app->reklamsayisi = 9;
    pl::GameObject* banner = w.engine.findWithTag("bannerCanvas");
    for (int i = 0; i < 2; ++i) {
        // Looked up anew on each pass, since each restart builds another IlkAcilis, and with
        // findAny, since the reloaded one hides itself.
        w.engine.findAny("IlkAcilis")->getComponent<IlkAcilis>()->YenidenBaslat();
        w.run(0.2f);
    }
    EXPECT_EQ(w.engine.findAllWithTag("appObj").size(), 1u);
    EXPECT_EQ(&w.app(), app) << "the first copy stays";
    EXPECT_EQ(w.engine.findAllWithTag("bannerCanvas").size(), 1u);
    EXPECT_EQ(w.engine.findWithTag("bannerCanvas"), banner);
    EXPECT_EQ(countNamed(w.engine, "AcilisLoadingCanvas"), 1);
    EXPECT_EQ(countNamed(w.engine, "AppObject"), 1);
    // One line for each of the two restarts: each reload made one surplus copy, which removed
    // itself.
    EXPECT_EQ(w.logs->count("Acilis Destroy Oldu"), 2);
    EXPECT_EQ(app->reklamyuzdesi, 4);
    EXPECT_EQ(app->reklamFirmalariGecis, std::vector<std::string>{"qv"});
    EXPECT_EQ(app->reklamsayisi, 9);
    EXPECT_TRUE(app->uygulamaAcildiMi);
    EXPECT_TRUE(app->openedapp);
    EXPECT_EQ(w.server.hits("/adManager.txt"), 1) << "the copies fetched nothing";
    EXPECT_EQ(w.app().bannerAdsImgObj.get(), banner->child(0)->child(0)->child(0))
        << "the picture of the kept banner canvas";
}

TEST(LaunchTest, PauseOnlyWritesItsState) {
    AdWorld w;
    passLaunchAd(w);
    w.engine.setApplicationPaused(true);
    EXPECT_TRUE(w.logs->has("xxx OnApplicationPause: True"));
    w.engine.setApplicationPaused(false);
    EXPECT_TRUE(w.logs->has("xxx OnApplicationPause: False"));
}

TEST(LaunchTest, SceneSwitchesKeepTheApplicationObject) {
    AdWorld w;
    passLaunchAd(w);
    AppManager* app = &w.app();
    pl::GameObject& controls = w.engine.createObject("Controls");
    StartScene& start = controls.addComponent<StartScene>();
    start.StartGarajeScene();
    w.run(0.1f);
    EXPECT_EQ(w.engine.activeSceneName(), "Garaj");
    EXPECT_EQ(&w.app(), app);
    // Another carrier object for each switch, so that no component made before a scene load is
    // used after it.
    pl::GameObject& c2 = w.engine.createObject("Controls2");
    c2.addComponent<StartScene>().StartSampleScene();
    w.run(0.1f);
    EXPECT_EQ(w.engine.activeSceneName(), "SampleScene");
    pl::GameObject& c3 = w.engine.createObject("Controls3");
    c3.addComponent<RestartSameScene>().Restart();
    w.run(0.1f);
    // A restart keeps the scene's name, so here the same application object and its count of one
    // are what matter.
    EXPECT_EQ(w.engine.activeSceneName(), "SampleScene");
    EXPECT_EQ(&w.app(), app);
    EXPECT_EQ(w.engine.findAllWithTag("appObj").size(), 1u);
}

TEST(LaunchTest, CanvasObjeUcurCopiesATemplateUnderTheMainCanvas) {
    AdWorld w;
    pl::GameObject& tpl = w.engine.createObject("Coin");
    tpl.setLocalPosition({5, 6, 0});
    w.app().CanvasObjeUcur(&tpl);
    pl::GameObject* canvas = w.app().anacanvas.get();
    // The copy is expected as the canvas's last child; its name and local position must match the
    // template's, while its address must differ.
    pl::GameObject* copy = canvas->child(canvas->childCount() - 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Coin");
    EXPECT_NE(copy, &tpl);
    EXPECT_EQ(copy->localPosition().x, 5);
    EXPECT_EQ(copy->localPosition().y, 6);
}

}  // namespace
}  // namespace pellora::test
