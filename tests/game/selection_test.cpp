// Opening creatures from the grids: the lock test, the unlock panel, the deferred show, jewels,
// the back button, animation parameters, and indices outside the lists.

#include "tests/game/game_fixture.h"

namespace pellora::test {
namespace {

class SelectionTest : public GameFixture {
  protected:
    // 48 fish and 3 animals, a screen with full-size grids and a jewel template.
    void SetUp() override {
        makeCamera({}, {30, 0, 0});
        makePlane(0.5f);
        for (int i = 0; i < 51; ++i)
            makeCreature("C" + std::to_string(i), machine({"idle", "walk", "eat"}));
        makeScreen();
        makeJewelTemplate();
        // The start-up frame runs first and its log lines are thrown away, so a case may index the
        // log from 0 or assert that it is empty.
        frame();
        logs.clear();
    }
    pl::GameObject& creature(int i) { return *placer->animals[std::size_t(i)]; }
    int shownCreatures() {
        int n = 0;
        for (auto& a : placer->animals)
            n += a->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(SelectionTest, LockedAnimalShowsTheUnlockPanelWithItsPriceAndOpensNothing) {
    // HayvanAc takes an index into all creatures and subtracts 48 for the grid button: creature 50
    // is button 2. The fields tiklananHayvanIndex and tiklananHayvanButonIndex keep both numbers.
    placer->HayvanAc(48 + 2);
    EXPECT_TRUE(logs.has("HayvanAc fonksiyonuna geldi"));
    EXPECT_TRUE(logs.has("HayvanAc else ye girdi"));
    EXPECT_TRUE(oy->ImgUnlockObj->activeSelf());
    EXPECT_EQ(oy->unlockPriceText->text, "200");
    EXPECT_FALSE(oy->unlockBtnObj->activeSelf());  // no rewarded ad is ready
    EXPECT_EQ(oy->tiklananHayvanButonIndex, 2);
    EXPECT_EQ(oy->tiklananHayvanIndex, 50);
    EXPECT_EQ(placer->animalButonIndex, 2);
    EXPECT_EQ(interstitials(), 0);
    // An opened creature appears only on a later pass, so frames must go by before its absence
    // means anything.
    frame(2);
    EXPECT_EQ(shownCreatures(), 0);
    EXPECT_EQ(countJewels(), 0);
}

TEST_F(SelectionTest, LockedFishUsesTheFishWidgetsWithoutLogLines) {
    // Fish come first in the list, so the button and the creature have the same index and nothing
    // is subtracted.
    placer->BalikAc(3);
    EXPECT_TRUE(oy->ImgUnlockFishObj->activeSelf());
    EXPECT_FALSE(oy->ImgUnlockObj->activeSelf());
    EXPECT_EQ(oy->unlockPriceTextFish->text, "300");
    EXPECT_EQ(oy->tiklananBalikIndex, 3);
    EXPECT_EQ(oy->tiklananBalikButonIndex, 3);
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(SelectionTest, UnlockedButtonsOpenTheirCreatureOnALaterPass) {
    struct Case {
        bool animal;
        int button;
        int creature;
    };
    int asked = interstitials();
    // The rounds leave a creature showing for the next one: when round two starts, 49 is active,
    // and the count of 0 right after the click shows that opening hides it at once.
    for (const Case c : {Case{true, 1, 49}, Case{false, 5, 5}, Case{true, 0, 48}}) {
        SCOPED_TRACE(c.creature);
        pl::GameObject& grid = c.animal ? *gridAnimals : *gridFish;
        // Child 1 of a grid button is its lock overlay. The lock test looks at whether it is
        // active, so hiding it is all it takes to unlock.
        grid.child(c.button)->child(1)->setActive(false);
        logs.clear();
        if (c.animal)
            placer->HayvanAc(48 + c.button);
        else
            placer->BalikAc(c.button);
        if (c.animal) {
            const auto lines = logs.lines();
            ASSERT_GE(lines.size(), 3u);
            EXPECT_EQ(lines[0], "HayvanAc fonksiyonuna geldi");
            EXPECT_EQ(lines[1], "HayvanAc if e girdi");
            EXPECT_EQ(lines[2], "HayvanlarPaneldenGamePaneleGec fonksiyonuna geldi");
        }
        EXPECT_EQ(interstitials(), ++asked);
        EXPECT_FALSE((c.animal ? oy->animalPanelObj : oy->fishPanelObj)->activeSelf());
        EXPECT_EQ(placer->aktifhayvan, c.creature);
        // Not shown yet: InvokeHayvanAc runs on a later pass.
        EXPECT_EQ(shownCreatures(), 0);
        EXPECT_FALSE(oy->takePhotoBtnObj->activeSelf());
        EXPECT_FALSE(oy->sliderObj->activeSelf());
        frame();
        EXPECT_TRUE(logs.has("InvokeHayvanAc fonksiyonuna geldi"));
        EXPECT_TRUE(creature(c.creature).activeSelf());
        EXPECT_EQ(shownCreatures(), 1);
        EXPECT_FALSE(creature(c.creature).getComponent<Fish2>()->enabled());
        EXPECT_TRUE(panels->panellerObj[0]->activeSelf());
        EXPECT_FALSE(panels->panellerObj[1]->activeSelf());
    }
}

TEST_F(SelectionTest, OpeningPlacesTheCreatureAndScattersFiveToNineJewelsAboveThePlane) {
    Fish2& f = *creature(49).getComponent<Fish2>();
    f.startheight = 2.5f;
    // The pose is set away from the expected one, so the checks below show that opening moves the
    // creature to startheight in its parent's space and clears its rotation.
    creature(49).setLocalPosition({3, 3, 3});
    creature(49).setLocalEulerAngles({10, 20, 30});
    int least = 100, most = 0, before = 0;
    // The count is random from 5 to 9. If the five counts are equally likely, 40 rounds miss a
    // given end with a chance of 0.8^40, about 0.013 %.
    for (int round = 0; round < 40; ++round) {
        placer->HayvaniAktifEt(49);
        // Jewels pile up over the rounds, so a round's own number is the growth: a total of 7 and
        // then 12 means 5 new ones.
        const int made = countJewels() - before;
        before = countJewels();
        least = std::min(least, made);
        most = std::max(most, made);
        EXPECT_EQ(static_cast<int>(f.jewelArr.size()), before) << "jewels of earlier opens stay";
        frame();
    }
    EXPECT_EQ(least, 5);
    EXPECT_EQ(most, 9);
    EXPECT_EQ(creature(49).localPosition(), (pl::Vec3{0, 2.5f, 0}));
    EXPECT_EQ(creature(49).localRotation(), pl::Quat::identity());
    const float planeY = plane->position().y;
    for (pl::GameObject* j : engine.findAllWithTag("jewel"))
        EXPECT_NEAR(j->position().y, planeY + 5, 1e-4);
    EXPECT_TRUE(logs.contains("Jewel:("));
}

TEST_F(SelectionTest, BackHidesEveryCreatureDisablesItsMovementAndRemovesTheButtons) {
    pl::Engine::BuildScope scope(engine);
    pl::GameObject& panel = engine.createObject("AcilirAltPanel");
    engine.createObject("Button A", &panel);
    engine.createObject("Button B", &panel);
    placer->acilirAltPanel = &panel;
    // Two creatures are active although aktifhayvan names one at most: going back has to cover the
    // whole list.
    creature(50).setActive(true);
    creature(7).setActive(true);
    placer->birak = true;
    placer->GeriButon();
    EXPECT_FALSE(placer->birak);
    EXPECT_EQ(shownCreatures(), 0);
    EXPECT_FALSE(creature(50).getComponent<Fish2>()->enabled());
    EXPECT_FALSE(creature(7).getComponent<Fish2>()->enabled());
    EXPECT_TRUE(creature(8).getComponent<Fish2>()->enabled());  // hidden ones are left alone
    // The children are counted after a frame, so removals put off until the frame's end are seen
    // too.
    frame();
    EXPECT_EQ(panel.childCount(), 0);
}

TEST_F(SelectionTest, AnimParameterTrueClearsEveryBoolEvenForAnUnknownName) {
    // aktifhayvan chooses whose animator AnimParameterTrue works on; the animator sits on child 0,
    // the model, not on the creature itself.
    placer->aktifhayvan = 50;
    creature(50).setActive(true);
    frame();
    auto* anim = creature(50).child(0)->getComponent<pl::Animator>();
    // Now idle and walk are both true, so the call has two bools to clear before it sets eat.
    anim->setBool("walk", true);
    logs.clear();
    placer->AnimParameterTrue("eat");
    EXPECT_FALSE(anim->getBool("idle"));
    EXPECT_FALSE(anim->getBool("walk"));
    EXPECT_TRUE(anim->getBool("eat"));
    const auto lines = logs.lines();
    // Each parameter logs its name and its default, so three parameters give at least six lines.
    // The default logged is the declared one: walk says False although it has just been set.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Parameter Name: idle");
    EXPECT_EQ(lines[1], "Default Bool: True");
    EXPECT_EQ(lines[2], "Parameter Name: walk");
    EXPECT_EQ(lines[3], "Default Bool: False");
    placer->AnimParameterTrue("fly");  // not declared: everything cleared all the same
    EXPECT_FALSE(anim->getBool("eat"));
    EXPECT_FALSE(anim->getBool("idle"));
    placer->AnimParameterTrue("walk");
    placer->AnimParameterFalse("walk");
    EXPECT_FALSE(anim->getBool("walk"));
}

TEST_F(SelectionTest, IndicesOutsideTheListsAreLoggedAndIgnored) {
    // 49 marks the state that a refused call must leave alone; each row runs one bad call and then
    // checks that no panel, creature or jewel changed.
    placer->aktifhayvan = 49;
    const auto act = [&](const char* what, auto fn, const char* logged) {
        SCOPED_TRACE(what);
        logs.clear();
        fn();
        EXPECT_TRUE(logs.contains(logged)) << (logs.lines().empty() ? "" : logs.lines().back());
        EXPECT_FALSE(oy->ImgUnlockObj->activeSelf());
        EXPECT_FALSE(oy->ImgUnlockFishObj->activeSelf());
        EXPECT_EQ(placer->aktifhayvan, 49);
        EXPECT_EQ(countJewels(), 0);
        EXPECT_TRUE(oy->animalPanelObj->activeSelf());
        EXPECT_TRUE(oy->fishPanelObj->activeSelf());
    };
    // 87 - 48 = 39, past the animal grid. The row for button 5 gets further: that button exists,
    // but 48 + 5 = 53 is beyond the last creature, 50.
    act(
        "animal past the grid", [&] { placer->HayvanAc(48 + 39); }, "no grid button 39");
    act(
        "animal below the grid", [&] { placer->HayvanAc(10); }, "no grid button -38");
    // A button of the grid whose creature is missing from the list.
    act(
        "animal past the list", [&] { placer->HayvanAc(48 + 5); }, "no creature 53");
    act(
        "fish past the grid", [&] { placer->BalikAc(48); }, "no grid button 48");
    act(
        "negative fish", [&] { placer->BalikAc(-1); }, "no grid button -1");
    // This call and the two after it skip the grid, so the creature index itself has to be
    // checked, from below as well as from above.
    act(
        "open past the list", [&] { placer->HayvanlarPaneldenGamePaneleGec(400); },
        "no creature 400");
    act(
        "open a negative fish", [&] { placer->BaliklarPaneldenGamePaneleGec(-3); },
        "no creature -3");
    act(
        "activate past the list", [&] { placer->HayvaniAktifEt(51); }, "no creature 51");
    EXPECT_EQ(oy->tiklananHayvanIndex, 0);
    frame(2);
    EXPECT_EQ(shownCreatures(), 0);
}

}  // namespace
}  // namespace pellora::test
