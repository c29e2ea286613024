// The screen controller: the flying-creature button and the bonus panel, the panels and the
// pop-out menus.

#include "game/AcilirMenu.h"
#include "platform/render/mesh_renderer.h"
#include "tests/game/game_fixture.h"

namespace pellora::test {
namespace {

class ScreenTest : public GameFixture {
  protected:
    void SetUp() override {
        makeCamera();
        makePlane();
        // Indices 0 to 47 are fish and 48 to 50 are animals, so 50 is the last creature a case may
        // name.
        for (int i = 0; i < 51; ++i)
            makeCreature("C" + std::to_string(i), machine({"idle", "walk", "eat"}));
        makeScreen(3, 48);
        makeJewelTemplate();
        // The four picture buttons, each with a picture on child 3.
        pl::Engine::BuildScope scope(engine);
        for (pl::Ref<pl::GameObject>* b :
             {&oy->ucanBtnObj, &oy->bonusUcanBtnObj, &oy->bonusBtnSagObj, &oy->bonusBtnSolObj}) {
            pl::GameObject& o = engine.createObject("PictureButton");
            for (int i = 0; i < 4; ++i)
                engine.createObject("Child" + std::to_string(i), &o).addComponent<pl::Image>();
            *b = &o;
        }
    }
    // Runs the start-up steps (the screen finds its panel manager).
    void started() { frame(); }
    // The colour code of the picture on child 3 of `button` (see gridButton: red = k / 100).
    static int pictureOf(const pl::Ref<pl::GameObject>& button) {
        // Rounds because k / 100 is not exact in floating point: multiplied back it can land just
        // under k, and a bare cast would cut it to k - 1.
        return static_cast<int>(
            std::lround(button->child(3)->getComponent<pl::Image>()->color.r * 100));
    }
};

TEST_F(ScreenTest, TheFlyingButtonWalksItsListInStepsOfTwoWithItsNeighbours) {
    // read is the position expected once the stored one has been checked against the list's
    // length; now, next and previous are the positions after one step from there.
    struct Case {
        int length, stored, read;
        int now, next, previous;
    };
    // A step that passes the end goes to 0 and not to the remainder: with 5 entries 4 + 2 = 6
    // gives 0, where 6 % 5 would give 1. Neighbours do wrap: from 5 of 6 entries next is 0, and
    // from 0 of 5 previous is 4. Length 1 folds all three onto 0. The largest int is among the
    // refused values because adding 2 to it would overflow.
    const Case cases[] = {
        {5, 4, 4, 0, 1, 4},  // 4 + 2 passes the end: back to 0
        {6, 3, 3, 5, 0, 4},  // a position stored from an older list
        {5, 0, 0, 2, 3, 1},  // a fresh install offers the first entry only after a full pass
        {1, 0, 0, 0, 0, 0},
        // A stored position outside the list is refused when read: the list starts over.
        {4, -7, 0, 2, 3, 1},
        {4, 4, 0, 2, 3, 1},
        {4, 2147483647, 0, 2, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " stored " + std::to_string(c.stored));
        oy->ucanBtnHayvanlar.clear();
        // Six entries give 10, 49, 12, 48, 14, 50. Their picture codes 10, 1, 12, 0, 14, 2 all
        // differ, so a button that shows the wrong position is noticed.
        for (int i = 0; i < c.length; ++i)
            oy->ucanBtnHayvanlar.push_back(i % 2 ? 48 + i % 3 : 10 + i);  // fish and animals
        prefs->setInt("ucanBtnAktifHayvan", c.stored);
        oy->onFirstEnabled();
        ASSERT_EQ(oy->ucanBtnAktifHayvan, c.read);
        oy->UcanBtnImageDegistir();
        EXPECT_EQ(oy->ucanBtnAktifHayvan, c.now);
        EXPECT_EQ(oy->sonrakiHayvanIndex, c.next);
        EXPECT_EQ(oy->oncekiHayvanIndex, c.previous);
        // Unless the new position is saved, the next start would read the old one and offer the
        // same creature again.
        EXPECT_EQ(prefs->getInt("ucanBtnAktifHayvan", -1), c.now);
        const auto& list = oy->ucanBtnHayvanlar;
        // Pictures come from the grid button of each creature (a fish: its own index).
        auto code = [](int creature) { return creature < 48 ? creature : creature - 48; };
        EXPECT_EQ(pictureOf(oy->ucanBtnObj), code(list[std::size_t(c.now)]));
        EXPECT_EQ(pictureOf(oy->bonusUcanBtnObj), code(list[std::size_t(c.now)]));
        EXPECT_EQ(pictureOf(oy->bonusBtnSagObj), code(list[std::size_t(c.next)]));
        EXPECT_EQ(pictureOf(oy->bonusBtnSolObj), code(list[std::size_t(c.previous)]));
        EXPECT_TRUE(logs.has("ucanBtnAktifHayvan=" + std::to_string(c.now) + "=>" +
                             std::to_string(list[std::size_t(c.now)])));
    }
}

TEST_F(ScreenTest, AFishOfferLogsItsPictureIndexAndAnEmptyListIsIgnored) {
    // From position 1 of 2 the step 1 + 2 passes the end and lands on 0, creature 5. Both
    // neighbours of 0 are then position 1, which is why next and previous log the same 1=>50.
    oy->ucanBtnHayvanlar = {5, 50};
    oy->ucanBtnAktifHayvan = 1;
    oy->UcanBtnImageDegistir();
    EXPECT_TRUE(logs.has("fishPanelObj resim index ucanBtnHayvanlar[ucanBtnAktifHayvan]=5"));
    EXPECT_TRUE(logs.has("sonrakiHayvanIndex=1=>50"));
    EXPECT_TRUE(logs.has("oncekiHayvanIndex=1=>50"));
    oy->ucanBtnHayvanlar.clear();
    logs.clear();
    oy->UcanBtnImageDegistir();
    EXPECT_TRUE(logs.contains("the flying-creature list is empty"));
}

TEST_F(ScreenTest, BonusButtonsOpenACreatureThatIsStillLocked) {
    oy->ucanBtnHayvanlar = {3, 49, 50};
    // The three positions are set by hand, so each button's creature is known without a step: the
    // middle one opens 3, Sag 49 and Sol 50.
    oy->ucanBtnAktifHayvan = 0;
    oy->sonrakiHayvanIndex = 1;
    oy->oncekiHayvanIndex = 2;
    frame();
    // Guards the point of the case: were fish 3 unlocked already, opening it would prove nothing
    // about locks.
    ASSERT_TRUE(locked(*gridFish, 3));
    // Counted from here because each open asks for one interstitial: asked + 1 after the first,
    // asked + 3 after the third.
    const int asked = interstitials();
    oy->BonusPanelUcanBtnClick();
    EXPECT_TRUE(logs.has("Balık Açılıyor=3"));
    EXPECT_EQ(interstitials(), asked + 1);
    EXPECT_EQ(placer->aktifhayvan, 3);
    EXPECT_TRUE(panels->panellerObj[0]->activeSelf());
    EXPECT_FALSE(oy->fishPanelObj->activeSelf());
    frame();
    EXPECT_TRUE(placer->animals[3]->activeSelf());
    EXPECT_TRUE(locked(*gridFish, 3));  // its lock overlay stays as it was

    oy->BonusPanelSagBtnClick();
    EXPECT_EQ(placer->aktifhayvan, 49);
    EXPECT_FALSE(oy->animalPanelObj->activeSelf());
    oy->BonusPanelSolBtnClick();
    EXPECT_EQ(placer->aktifhayvan, 50);
    EXPECT_EQ(interstitials(), asked + 3);
    // The list has positions 0 to 2. The refused click must leave creature 50 from the last open
    // in place.
    oy->ucanBtnAktifHayvan = 9;  // outside the list
    oy->BonusPanelUcanBtnClick();
    EXPECT_TRUE(logs.contains("no flying creature at position 9"));
    EXPECT_EQ(placer->aktifhayvan, 50);
}

TEST_F(ScreenTest, TheFlyingButtonResetsThePlayScreenToPlacement) {
    pl::MeshRenderer* discPtr = nullptr;
    {
        pl::Engine::BuildScope scope(engine);
        for (pl::Ref<pl::GameObject>* o :
             {&oy->selectPlaceBtnObj, &oy->joystickObj, &oy->buyutObj, &oy->kucultObj,
              &oy->solAcilirPanelObj, &oy->okObj, &oy->altAcilirPanelObj})
            *o = &engine.createObject("Control");
        discPtr = &plane->addComponent<pl::MeshRenderer>();
    }
    pl::MeshRenderer& disc = *discPtr;
    started();
    // Everything the click resets is first set to something else, for example the slider to 0.9
    // against the 0.5 expected, so a reset that does nothing fails.
    oy->selectPlaceBtnObj->setActive(false);
    disc.setEnabled(false);
    placer->animals[50]->setActive(true);
    placer->birak = true;
    placer->hor = 3;
    placer->ver = -2;
    placer->jewelMagnet = true;
    sliderObj->getComponent<pl::Slider>()->setValue(0.9f);
    const int asked = interstitials();
    oy->UcanButonClick();
    EXPECT_FALSE(oy->ucanBtnObj->activeSelf());
    EXPECT_TRUE(panels->panellerObj[4]->activeSelf());
    EXPECT_FALSE(panels->panellerObj[0]->activeSelf());
    EXPECT_FALSE(placer->birak);
    EXPECT_FALSE(placer->animals[50]->activeSelf());
    EXPECT_TRUE(disc.enabled());
    EXPECT_TRUE(oy->selectPlaceBtnObj->activeSelf());
    EXPECT_FLOAT_EQ(sliderObj->getComponent<pl::Slider>()->value(), 0.5f);
    EXPECT_FLOAT_EQ(placer->hor, 0);
    EXPECT_FLOAT_EQ(placer->ver, 0);
    for (const pl::Ref<pl::GameObject>* o :
         {&oy->joystickObj, &oy->buyutObj, &oy->kucultObj, &oy->solAcilirPanelObj, &oy->okObj,
          &oy->altAcilirPanelObj})
        EXPECT_FALSE((*o)->activeSelf());
    EXPECT_FALSE(placer->jewelMagnet);
    EXPECT_EQ(interstitials(), asked + 1);
}

TEST_F(ScreenTest, PanelOneGetirShowsExactlyOnePanelAndIgnoresAMissingOne) {
    started();
    EXPECT_EQ(oy->panelM.get(), panels);
    // Goes up and then down, so panels on both sides of the shown one have to be hidden; the last,
    // 2, is what the two refused calls must leave showing.
    for (int shown : {0, 4, 2}) {
        panels->PanelOneGetir(shown);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(panels->panellerObj[std::size_t(i)]->activeSelf(), i == shown) << i;
    }
    panels->PanelOneGetir(5);
    panels->PanelOneGetir(-1);
    EXPECT_TRUE(panels->panellerObj[2]->activeSelf());
    EXPECT_TRUE(logs.contains("PanelOneGetir: no panel 5"));
}

TEST(AcilirMenuTest, EachOperationFlipsItsFlagAndOneSideOfTheSize) {
    pl::Engine engine;
    engine.log().setStderr(false);
    AcilirMenu* m = nullptr;
    pl::RectTransform* rt = nullptr;
    {
        pl::Engine::BuildScope scope(engine);
        pl::Canvas& c = pl::createCanvas(engine, "Canvas");
        rt = &pl::createUiObject(engine, "Menu", c.gameObject());
        rt->setSizeDelta({120, 0});
        m = &rt->gameObject().addComponent<AcilirMenu>();
    }
    m->MenuAcYadaKapat();
    EXPECT_EQ(rt->sizeDelta(), (pl::Vec2{120, 250}));
    EXPECT_TRUE(m->AcildiMi);
    m->MenuAcYadaKapat();
    EXPECT_EQ(rt->sizeDelta(), (pl::Vec2{120, 0}));  // height 0, width untouched
    EXPECT_FALSE(m->AcildiMi);
    // Sideways the 120 is not kept: opening sets the width to 250 and closing to 0, while the
    // height stays as it is. The two flags are independent, so both sides can be open at once, as
    // after the next call.
    m->MenuYandanAcYadaKapat();
    EXPECT_EQ(rt->sizeDelta(), (pl::Vec2{250, 0}));
    m->MenuAcYadaKapat();
    EXPECT_EQ(rt->sizeDelta(), (pl::Vec2{250, 250}));
    m->MenuYandanAcYadaKapat();
    EXPECT_EQ(rt->sizeDelta(), (pl::Vec2{0, 250}));
    EXPECT_FALSE(m->YandanAcildiMi);
}

}  // namespace
}  // namespace pellora::test
