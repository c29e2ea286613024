// The road of one tap on an animal button, end to end on the player's real services: a locked
// button shows its price and opens nothing; an unlocked one opens its creature after the
// interstitial request; the creature is dropped, roams, is sent to a tapped point and collects a
// jewel; the points are saved; an unlock by points is paid and saved; and all of it holds after
// a restart with the same data folder.

#include <filesystem>

#include "tests/scenarios/game/road_world.h"

namespace pellora::test {
namespace {

std::string freshFolder(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(dir);
    return dir.string();
}

const std::string kCatUnlocked = "11" + std::string(37, '0');

TEST(GameRoad, OneTapOnAnAnimalButtonToTheUnlockAndBackAfterARestart) {
    const std::string data = freshFolder("game_road");
    int savedTotal = 0;
    {
        RoadWorld w(data);
        w.openApp();
        EXPECT_EQ(w.text("CoinText"), "0");

        // 1-2. A locked button: the unlock panel with the price, no ad, nothing opened.
        ASSERT_TRUE(w.tap("AnimalsButton"));
        ASSERT_TRUE(w.shown("AnimalPanel"));
        const int asked = w.interstitialRequests();
        ASSERT_TRUE(w.tap("AnimalButton1"));
        EXPECT_TRUE(w.shown("AnimalUnlockPanel"));
        EXPECT_EQ(w.text("AnimalUnlockPrice"), "100");
        // The watch-an-ad button is offered only while a rewarded ad is ready.
        EXPECT_EQ(w.shown("AnimalUnlockAdButton"), w.rewardedReady());
        w.frames(3);
        EXPECT_EQ(w.interstitialRequests(), asked);
        EXPECT_FALSE(w.shown("Cat"));
        EXPECT_TRUE(w.shown("AnimalPanel"));
        ASSERT_TRUE(w.tap("AnimalUnlockCloseButton"));
        EXPECT_FALSE(w.shown("AnimalUnlockPanel"));

        // 3-4. An unlocked button: the interstitial request, then the creature on the plane.
        ASSERT_TRUE(w.tap("AnimalButton0"));
        EXPECT_EQ(w.interstitialRequests(), asked + 1);
        EXPECT_TRUE(w.shown("GamePanel"));
        w.frames(1);  // the creature is shown on a later pass
        EXPECT_TRUE(w.shown("Dog"));
        pl::GameObject& dog = *w.obj("Dog");
        EXPECT_EQ(w.placer().aktifhayvan, 48);
        const int jewels = static_cast<int>(w.engine.findAllWithTag("jewel").size());
        EXPECT_GE(jewels, 5);
        EXPECT_LE(jewels, 9);

        // 5. The drop freezes the plane and brings out the controls.
        ASSERT_TRUE(w.tap("BirakButton"));
        EXPECT_TRUE(w.placer().birak);
        EXPECT_TRUE(dog.getComponent<Fish2>()->enabled());
        EXPECT_TRUE(w.shown("Joystick"));
        EXPECT_FALSE(w.shown("BirakButton"));

        // 6. The animation button starts the walk: the dog roams.
        const pl::Vec3 start = dog.position();
        ASSERT_TRUE(w.tap("AnimButtonTemplate"));
        w.frames(60);
        EXPECT_GT(pl::distance(dog.position(), start), 1.0f);

        // Sent to a tapped point below a jewel, it collects it.
        ASSERT_TRUE(w.tap("MagnetButton"));
        EXPECT_TRUE(w.placer().jewelMagnet);
        pl::GameObject* jewel = w.engine.findAllWithTag("jewel").front();
        const pl::Ref<pl::GameObject> jewelRef(jewel);
        const float groundY = w.engine.findWithTag("rayplane")->position().y;
        const pl::Vec3 below{jewel->position().x, groundY, jewel->position().z};
        const pl::Vec3 screenPoint = w.camera().worldToScreenPoint(below);
        w.touchAt({screenPoint.x, screenPoint.y});
        EXPECT_TRUE(w.shown("ok"));
        // The tap surface is lifted afresh after each tap, so the release meets it a little
        // further along the same ray.
        EXPECT_LT(pl::distance(w.obj("ok")->position(), below), 3.0f);
        ASSERT_TRUE(w.runUntil([&] { return !jewelRef; }, 30)) << "the jewel was not collected";

        // 7. The points are saved under "toplamPuan" and shown.
        int total = w.screen().toplamPuan;
        EXPECT_GE(total, 30);
        EXPECT_EQ(w.prefs().getInt("toplamPuan", -1), total);
        EXPECT_EQ(w.text("CoinText"), std::to_string(total));

        // Back to the menu; the one-time bonus pays 250 when its ten coins have arrived.
        ASSERT_TRUE(w.tap("GeriButton"));
        EXPECT_TRUE(w.shown("MainMenuPanel"));
        EXPECT_FALSE(w.shown("Dog"));
        total = w.screen().toplamPuan;  // another jewel may have come its way meanwhile
        ASSERT_TRUE(w.tap("BonusCoinButton"));
        ASSERT_TRUE(w.runUntil([&] { return w.screen().toplamPuan == total + 250; }, 6));
        EXPECT_FALSE(w.shown("PuanPanel"));
        EXPECT_EQ(w.prefs().getInt("toplamPuan", -1), total + 250);

        // 8. The unlock by points pays the price shown, saves the lock string and opens the cat.
        ASSERT_TRUE(w.tap("AnimalsButton"));
        ASSERT_TRUE(w.tap("AnimalButton1"));
        ASSERT_EQ(w.text("AnimalUnlockPrice"), "100");
        ASSERT_TRUE(w.tap("AnimalUnlockPointsButton"));
        savedTotal = total + 250 - 100;
        EXPECT_EQ(w.screen().toplamPuan, savedTotal);
        EXPECT_EQ(w.prefs().getInt("toplamPuan", -1), savedTotal);
        EXPECT_EQ(w.prefs().getString("lockedButtonArr"), kCatUnlocked);
        EXPECT_TRUE(w.logs.has("BASE64= " + kCatUnlocked));
        EXPECT_FALSE(w.obj("AnimalLock1")->activeSelf());
        w.frames(1);
        EXPECT_TRUE(w.shown("Cat"));
        EXPECT_TRUE(w.shown("GamePanel"));
    }

    // A new process on the same data folder: the points and the unlock are still there.
    RoadWorld w(data);
    w.openApp();
    EXPECT_EQ(w.text("CoinText"), std::to_string(savedTotal));
    EXPECT_EQ(w.screen().toplamPuan, savedTotal);
    EXPECT_FALSE(w.obj("AnimalLock1")->activeSelf());
    EXPECT_FALSE(w.obj("AnimalLock0")->activeSelf());
    EXPECT_TRUE(w.obj("AnimalLock2")->activeSelf());
    EXPECT_FALSE(w.obj("FishLock0")->activeSelf());
    EXPECT_TRUE(w.obj("FishLock1")->activeSelf());
    ASSERT_TRUE(w.tap("AnimalsButton"));
    ASSERT_TRUE(w.tap("AnimalButton1"));
    EXPECT_FALSE(w.shown("AnimalUnlockPanel"));
    w.frames(1);
    EXPECT_TRUE(w.shown("Cat"));
}

TEST(GameRoad, TooFewPointsShowTheAlertAndSpendNothing) {
    const std::string data = freshFolder("game_short");
    RoadWorld w(data);
    w.openApp();
    ASSERT_TRUE(w.tap("FishesButton"));
    ASSERT_TRUE(w.tap("FishButton3"));
    ASSERT_TRUE(w.shown("FishUnlockPanel"));
    ASSERT_TRUE(w.tap("FishUnlockPointsButton"));
    EXPECT_TRUE(w.shown("FishUnlockAlert"));
    EXPECT_TRUE(w.obj("FishLock3")->activeSelf());
    EXPECT_FALSE(w.prefs().hasKey("lockedButtonFishArr"));
    EXPECT_EQ(w.screen().toplamPuan, 0);
}

TEST(GameRoad, APreviousVersionUserKeepsTheGrantAndEverythingBoughtSince) {
    const std::string data = freshFolder("game_previous");
    {
        RoadWorld w(data);
        // What the previous version left, plus the 39th animal bought in this version.
        w.prefs().setFloat("kayitlireklamsayisi", 1);
        w.prefs().setString("lockedButtonArr", std::string(39, '1'));
    }
    RoadWorld w(data);
    w.openApp();
    EXPECT_TRUE(w.logs.has("oncekiversiyon animal =1"));
    EXPECT_TRUE(w.logs.has("Balık eski kullanıcı"));
    for (int k : {0, 20, 37, 38})
        EXPECT_FALSE(w.obj("AnimalLock" + std::to_string(k))->activeSelf()) << k;
    for (int k : {0, 47})
        EXPECT_FALSE(w.obj("FishLock" + std::to_string(k))->activeSelf()) << k;
}

}  // namespace
}  // namespace pellora::test
