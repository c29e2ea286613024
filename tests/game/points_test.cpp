// Points and locks: the stored lock strings at start, unlocking by points and by ad, doubling,
// saving, and the one-time coin bonus.

#include "platform/core/format.h"
#include "tests/game/game_fixture.h"

namespace pellora::test {
namespace {

// Plays the points and lock logic through its calls and checks that the running total, the text
// showing it, the buttons of the two grids and the stored values agree. A tap through HayvanAc or
// BalikAc settles which button is meant; an unlock then takes the price or the ad reward, opens
// that button, saves the whole lock string and opens the creature. Pending points in oy->puan stay
// apart from oy->toplamPuan until a counter moves them over or a save clears them.
class PointsTest : public GameFixture {
  protected:
    // The screen with full grids; `before` fills the store as an earlier run left it.
    void start(const std::function<void()>& before = {}) {
        makeCamera();
        makePlane();
        // 87 creatures are 48 fish followed by 39 animals. An animal's creature index is therefore
        // 48 plus its grid position, while a fish uses the same number for both.
        for (int i = 0; i < 87; ++i)
            makeCreature("C" + std::to_string(i), machine({"idle", "walk", "eat"}));
        makeScreen();
        makeJewelTemplate();
        // The store must be filled before the first frame, because the start-up step in that frame
        // reads the total and the lock strings.
        if (before) before();
        frame();
    }
    // Builds the string from the buttons themselves in the stored format, one character per button
    // with '1' for open, so that it can be compared directly with what the store should hold.
    static std::string locks(const pl::GameObject& grid) {
        std::string out;
        for (int k = 0; k < grid.childCount(); ++k)
            out += locked(grid, k) ? '0' : '1';
        return out;
    }
};

TEST_F(PointsTest, StoredLockStringsAreAppliedAtStart) {
    struct Case {
        const char* name;
        float previous;             // "kayitlireklamsayisi"
        std::string animals, fish;  // stored; empty: absent
        std::string wantAnimals, wantFish;
    };
    // With nothing stored, the first button of each grid is open and the rest are locked: 1 + 38 =
    // 39 animals and 1 + 47 = 48 fish.
    const std::string animalDefault = "1" + std::string(38, '0');
    const std::string fishDefault = "1" + std::string(47, '0');
    // A stored string is applied position by position. A '0' locks even the first button, as "01"
    // shows, and positions past the end of a short string keep their default. Any nonzero previous
    // value opens all the fish and the first 38 animals; the last animal opens only if its stored
    // character is '1'.
    const Case cases[] = {
        {"new user", 0, "", "", animalDefault, fishDefault},
        {"three characters", 0, "101", "", "101" + std::string(36, '0'), fishDefault},
        {"other characters change nothing", 0, "1x1?1", "01", "10101" + std::string(34, '0'),
         "01" + std::string(46, '0')},
        {"longer than the grid", 0, std::string(60, '1'), "", std::string(39, '1'), fishDefault},
        // The previous version's grant stays, and what was bought since is kept on top.
        {"previous-version user", 1, "", "", std::string(38, '1') + "0", std::string(48, '1')},
        {"previous-version user who bought the last animal", 2.5f, "1" + std::string(37, '0') + "1",
         "", std::string(39, '1'), std::string(48, '1')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start([&] {
            // The store outlives engine.clear(), so without this a case with absent keys would
            // read the strings of the case before it.
            prefs->deleteAll();
            if (c.previous != 0) prefs->setFloat("kayitlireklamsayisi", c.previous);
            if (!c.animals.empty()) prefs->setString("lockedButtonArr", c.animals);
            if (!c.fish.empty()) prefs->setString("lockedButtonFishArr", c.fish);
        });
        EXPECT_EQ(locks(*gridAnimals), c.wantAnimals);
        EXPECT_EQ(locks(*gridFish), c.wantFish);
        EXPECT_TRUE(logs.has("oncekiversiyon animal =" + pl::toText(c.previous)));
        EXPECT_TRUE(logs.has("oncekiversiyonFish =" + pl::toText(c.previous)));
        EXPECT_TRUE(logs.has(c.previous != 0 ? "Balık eski kullanıcı" : "Balık yeni kullanıcı"));
        engine.clear();
        logs.clear();
        cam = plane = nullptr;
        placer = nullptr;
    }
}

TEST_F(PointsTest, TheTotalIsLoadedAndShownAndSavedOnEveryChange) {
    start([&] { prefs->setInt("toplamPuan", 420); });
    EXPECT_EQ(oy->toplamPuan, 420);
    EXPECT_EQ(oy->TxtCoinObj->getComponent<pl::Text>()->text, "420");
    oy->puan = 70;
    // The first argument is added to the total, so a negative one spends: 420 - 50 = 370. The flag
    // only decides whether the pending points are cleared; the 70 are never added, as the later
    // 370 + 30 = 400 shows.
    points->PrefePuanKaydet(-50, false);  // lowers the total, keeps the pending points
    EXPECT_EQ(oy->toplamPuan, 370);
    EXPECT_EQ(oy->puan, 70);
    EXPECT_EQ(prefs->getInt("toplamPuan"), 370);
    points->PrefePuanKaydet(30, true);
    EXPECT_EQ(oy->puan, 0);
    EXPECT_EQ(prefs->getInt("toplamPuan"), 400);
    EXPECT_EQ(oy->TxtCoinObj->getComponent<pl::Text>()->text, "400");
    // Each call adds 10 to the pending points only, so the total in the store must not move.
    points->PuanArttir();
    points->PuanArttir();
    EXPECT_EQ(oy->puan, 20);
    EXPECT_EQ(prefs->getInt("toplamPuan"), 400);  // nothing saved
}

TEST_F(PointsTest, UnlockingWithPointsPaysThePriceShownAndSavesTheLockString) {
    start([&] { prefs->setInt("toplamPuan", 500); });
    placer->HayvanAc(48 + 5);  // locked: the panel shows 500
    ASSERT_EQ(oy->unlockPriceText->text, "500");
    const int asked = interstitials();
    points->PuanlaKilitAc();
    EXPECT_EQ(oy->toplamPuan, 0);  // the total equals the price: 0 is left
    // The default of -1 tells a saved 0 from a key that was never written.
    EXPECT_EQ(prefs->getInt("toplamPuan", -1), 0);
    EXPECT_EQ(interstitials(), asked + 1);
    EXPECT_FALSE(locked(*gridAnimals, 5));
    // Position 5 opens next to the default 0, and the string always covers the whole grid: 1 + 4 +
    // 1 + 33 = 39 characters.
    const std::string want = "1" + std::string(4, '0') + "1" + std::string(33, '0');
    EXPECT_EQ(prefs->getString("lockedButtonArr"), want);
    EXPECT_EQ(prefs->getString("lockedButtonArr").size(), 39u);
    EXPECT_TRUE(logs.has("BASE64= " + want));
    EXPECT_FALSE(oy->ImgUnlockObj->activeSelf());
    EXPECT_EQ(placer->aktifhayvan, 53);  // and the animal is opened
}

TEST_F(PointsTest, TooFewPointsShowTheAlertAndChangeNothing) {
    start([&] { prefs->setInt("toplamPuan", 250); });
    placer->HayvanAc(48 + 3);
    points->PuanlaKilitAc();
    EXPECT_TRUE(oy->ImgAlertObj->activeSelf());
    EXPECT_TRUE(logs.has("IF 2 toplamPuan = 250 -- harcanacakCoin = 300"));
    EXPECT_EQ(oy->toplamPuan, 250);
    EXPECT_TRUE(locked(*gridAnimals, 3));
    // The key is absent because the lock string is written only by an unlock that succeeds; a
    // refused one leaves the store as it was.
    EXPECT_FALSE(prefs->hasKey("lockedButtonArr"));
    placer->BalikAc(7);
    points->PuanlaKilitAcBalik();
    EXPECT_TRUE(oy->ImgAlertFishObj->activeSelf());
    EXPECT_TRUE(locked(*gridFish, 7));
    EXPECT_EQ(interstitials(), 0);
}

TEST_F(PointsTest, APriceThatIsNotANumberOfPointsStopsBeforeAnythingChanges) {
    start([&] { prefs->setInt("toplamPuan", 1000); });
    placer->HayvanAc(48 + 2);
    // The price is read back from the panel's text, so each kind of unusable text is tried. Taken
    // as a number, "-100" would raise the total to 1100 instead of lowering it. The alert stays
    // hidden because it stands for too few points, not for an unreadable price.
    for (const char* bad : {"", "12a", "1.5", "-100"}) {
        SCOPED_TRACE(bad);
        oy->unlockPriceText->text = bad;
        points->PuanlaKilitAc();
        EXPECT_EQ(oy->toplamPuan, 1000);
        EXPECT_TRUE(locked(*gridAnimals, 2));
        EXPECT_FALSE(oy->ImgAlertObj->activeSelf());
        EXPECT_EQ(interstitials(), 0);
    }
    EXPECT_TRUE(logs.contains("is not a number of points"));
}

TEST_F(PointsTest, ATappedButtonOutsideTheGridIsIgnoredAndNothingIsPaid) {
    start([&] { prefs->setInt("toplamPuan", 1000); });
    oy->unlockPriceText->text = "100";
    // The grid's positions run from 0 to 38, so 39 is the first one past the end. The price of 100
    // is affordable, which leaves the index as the only reason to refuse.
    oy->tiklananHayvanButonIndex = 39;
    points->PuanlaKilitAc();
    EXPECT_EQ(oy->toplamPuan, 1000);
    oy->tiklananBalikButonIndex = -1;
    oy->unlockPriceTextFish->text = "100";
    points->PuanlaKilitAcBalik();
    // The unlock without payment has to check the index as well, or it would save a lock string
    // for a button that does not exist.
    points->BalikKilitAc();
    EXPECT_EQ(oy->toplamPuan, 1000);
    EXPECT_FALSE(prefs->hasKey("lockedButtonArr"));
    EXPECT_FALSE(prefs->hasKey("lockedButtonFishArr"));
    EXPECT_TRUE(logs.contains("no grid button 39"));
}

TEST_F(PointsTest, ARewardedAdGrantsTheRewardChosenBeforeIt) {
    start([&] { prefs->setInt("toplamPuan", 100); });
    placer->BalikAc(9);
    // This call only stores the kind; the grant happens in OdulluGecisIzlendi, which acts on the
    // button tapped last. Kind 2 opens a fish, 1 an animal and 0 doubles the pending points.
    points->OdulluTipBelirle(2);
    EXPECT_EQ(oy->odulluTip, 2);
    points->OdulluGecisIzlendi();
    EXPECT_FALSE(locked(*gridFish, 9));
    EXPECT_EQ(oy->toplamPuan, 100);  // an unlock by ad costs nothing
    EXPECT_EQ(prefs->getString("lockedButtonFishArr"),
              "1" + std::string(8, '0') + "1" + std::string(38, '0'));
    EXPECT_EQ(placer->aktifhayvan, 9);

    placer->HayvanAc(48 + 4);
    points->OdulluTipBelirle(1);
    points->OdulluGecisIzlendi();
    EXPECT_FALSE(locked(*gridAnimals, 4));
    EXPECT_EQ(placer->aktifhayvan, 52);

    points->OdulluTipBelirle(7);  // an unknown kind grants nothing
    const std::string before = locks(*gridAnimals);
    points->OdulluGecisIzlendi();
    EXPECT_EQ(locks(*gridAnimals), before);
    EXPECT_EQ(oy->odulluTip, 7);
}

TEST_F(PointsTest, DoublingCountsThePendingPointsIntoTheTotal) {
    start([&] { prefs->setInt("toplamPuan", 100); });
    // Kind 0 turns 30 pending points into 60. The counter moves them to the shown total in steps
    // of 10, while toplamPuan gets its final value of 100 + 60 = 160 by the end of the count.
    oy->odulluTip = 0;
    oy->puan = 30;
    points->OdulluGecisIzlendi();
    EXPECT_EQ(oy->puan, 60);
    // The counter's first step runs at once: 110 shown as the total, 50 still pending.
    EXPECT_EQ(oy->uiText->text, "50");
    EXPECT_EQ(oy->TxtCoinObj->getComponent<pl::Text>()->text, "110");
    frame(60);  // the second counter counts 60 into the total
    EXPECT_EQ(oy->toplamPuan, 160);
    EXPECT_EQ(prefs->getInt("toplamPuan"), 160);
    EXPECT_EQ(oy->puan, 0);
    // Nothing pending: the counter finishes at once and changes no total.
    points->PuanX2();
    frame(5);
    EXPECT_EQ(oy->toplamPuan, 160);
}

TEST_F(PointsTest, TheBonusPaysTwoHundredFiftyOnceWithTenCoins) {
    start([&] { prefs->setInt("toplamPuan", 40); });
    pl::GameObject* canvas = nullptr;
    {
        pl::Engine::BuildScope scope(engine);
        canvas = &pl::createCanvas(engine, "Main").gameObject();
        // The template hangs under an inactive holder and not under the canvas, so it does not add
        // to the canvas's child count checked below.
        pl::GameObject& holder = engine.createObject("Templates");
        holder.setActive(false);
        oy->prefabCoin = &pl::createUiObject(engine, "Coin", holder).gameObject();
        oy->prefabCoin->setLocalScale({0.5f, 0.5f, 1});
        oy->anaCanvasObj = canvas;
        auto& target = pl::createUiObject(engine, "Target", *canvas);
        target.setAnchoredPosition({300, 400});
        oy->targetPosition = &target;
        oy->tempCoinRawImgObj = &pl::createUiObject(engine, "TempCoin", *canvas).gameObject();
        oy->tempCoinTxtObj = &engine.createObject("TempText");
        oy->tempCoinTxtObj->addComponent<pl::Text>().text = "250";
        oy->mainMenuPuanPanelObj = &engine.createObject("PointsPanel");
        auto& coinSrc = engine.createObject("CoinAudio").addComponent<pl::AudioSource>();
        coinSrc.setPlayOnAwake(false);
        oy->coinAudio = &coinSrc;
        oy->coinAudioClip = quiet("coin");
    }
    frame();
    // These 35 pending points must be dropped and not paid out: the total ends at 40 + 250 = 290,
    // not 325, with puan at 0.
    oy->puan = 35;
    points->CollectCoinWithAnimation(true);
    // The flag is already set when the call returns, before any coin has landed, so a second call
    // cannot start another payout while the first is running.
    EXPECT_TRUE(points->bonusAlindiMi);
    EXPECT_EQ(oy->tempCoinTxtObj->getComponent<pl::Text>()->text, "0");
    EXPECT_FALSE(oy->tempCoinRawImgObj->activeSelf());
    EXPECT_EQ(logs.count("coinDongu = 10"), 10);
    // Target and TempCoin are the canvas's own two children, at 0 and 1, so the first coin is
    // child 2. It must keep the template's scale of 0.5 under its new parent.
    EXPECT_EQ(canvas->childCount(), 2 + 10);
    EXPECT_FLOAT_EQ(canvas->child(2)->localScale().x, 0.5f);
    // The first coin arrives after 1.75 s: the shown total climbs by 25.
    frame(int(1.8f * 60));
    // Only the text runs ahead, 40 + 250 / 10 = 65. The total itself stays at 40 here and is 290,
    // and saved, once all ten coins are in.
    EXPECT_EQ(oy->TxtCoinObj->getComponent<pl::Text>()->text, "65");
    EXPECT_EQ(oy->toplamPuan, 40);
    frame(int(2.3f * 60));  // 4.1 s: all ten arrived
    EXPECT_EQ(oy->toplamPuan, 290);
    EXPECT_EQ(prefs->getInt("toplamPuan"), 290);
    EXPECT_EQ(oy->puan, 0);
    EXPECT_EQ(oy->TxtCoinObj->getComponent<pl::Text>()->text, "290");
    EXPECT_FALSE(oy->mainMenuPuanPanelObj->activeSelf());
    EXPECT_EQ(sound->playCount("coin"), 10);
    EXPECT_EQ(interstitials(), 1);       // asked for after the last coin
    EXPECT_EQ(canvas->childCount(), 2);  // every coin removed
    // A second bonus in the same scene does nothing.
    points->CollectCoinWithAnimation(false);
    // Five seconds is longer than the whole first run, so a second payout would have shown up in
    // the total by then.
    frame(300);
    EXPECT_EQ(oy->toplamPuan, 290);
}

}  // namespace
}  // namespace pellora::test
