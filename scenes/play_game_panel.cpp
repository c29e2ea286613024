// Panel 0, the game panel (tag "gamePanel"): drop and back, the height slider, the pop-out
// menus with reset and magnet, the animation button's panel, the flying-creature button and the
// placeholders of the joystick, the enlarge and shrink buttons and the photo button.
//
// The flow: opening a creature shows this panel with only drop and back; the drop freezes the
// plane and brings out the controls; back hides them and returns to the main menu.

#include "game/AcilirMenu.h"
#include "game/OyunYoneticisi.h"
#include "game/SelectPlanePlacer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "scenes/play_screen.h"
#include "scenes/play_screen_names.h"
#include "scenes/play_widgets.h"
#include "view/VirtualJoystick.h"

namespace pellora::play {

namespace {

// Builds the slider from a track, a fill and a handle. The Slider sits on the track and reaches
// the other two by pointer, so they are created first.
pl::GameObject& heightSlider(PlayScreen& s, pl::GameObject& panel) {
    pl::Engine& e = s.engine;
    pl::Image& track =
        uiImage(e, kHeightSlider, panel, at(0.5f, 0, {0, 330}, {640, 50}), colors::kPanel);
    pl::GameObject& o = track.gameObject();
    pl::Image& fillImg = uiImage(e, "Fill", o, fill(), colors::kButtonAlt);
    // The fill is only a picture; taking no presses itself, it leaves them to the track beneath.
    fillImg.raycastTarget = false;
    // Fills the track, so the handle's anchors are measured against the track's whole area.
    pl::GameObject& area = uiBox(e, "HandleArea", o, fill()).gameObject();
    pl::Image& handle = uiImage(e, "Handle", area, at(0.5f, 0.5f, {}, {70, 90}), colors::kButton);
    auto& slider = o.addComponent<pl::Slider>();
    slider.fillRect = &fillImg.gameObject();
    slider.handleRect = &handle.gameObject();
    // Sets the middle as the starting value without raising a change event while the scene is
    // still being built.
    slider.setValueWithoutNotify(0.5f);
    return o;
}

// A button with children 0..3, child 3 showing a creature's picture.
pl::Button& pictureButton(pl::Engine& e, const char* name, pl::GameObject& parent,
                          const Place& place, const char* label) {
    // The label is left empty here because the text is a child of its own. The creation order
    // below fixes the indexes: Background 0, Label 1, Frame 2, Picture 3; a child added before
    // Picture would move it from 3.
    pl::Button& b = uiButton(e, name, parent, place, "", colors::kButton);
    pl::GameObject& o = b.gameObject();
    uiImage(e, "Background", o, fill(8), colors::kPanel).raycastTarget = false;
    uiText(e, "Label", o, label, 34, at(0.5f, 0, {0, 30}, {200, 50}));
    uiImage(e, "Frame", o, fill(30), pl::Color(1, 1, 1, 0.25f)).raycastTarget = false;
    // Alpha 0 keeps the picture invisible until it is given a visible colour.
    uiImage(e, "Picture", o, fill(40), pl::Color(1, 1, 1, 0)).raycastTarget = false;
    return b;
}

}  // namespace

// The oy, root, sceneObj, plane and placer pointers in s must be set before the call, since each
// is dereferenced here. Besides building the widgets, it stores their addresses in the manager and
// the placer, which work on the same objects.
void buildGamePanel(PlayScreen& s) {
    pl::Engine& e = s.engine;
    OyunYoneticisi& oy = *s.oy;
    pl::GameObject& panel = uiBox(e, kGamePanel, *s.root, fill()).gameObject();
    panel.setTag(kGamePanelTag);
    // The list grows in build order, so this panel gets index 0 only if its builder runs before
    // those of the other panels.
    s.panels.push_back(&panel);
    pl::GameObject& screen = *s.sceneObj;

    pl::GameObject& slider = heightSlider(s, panel);
    oy.sliderObj = &slider;
    s.placer->slider = &slider;

    pl::Button& photo = uiButton(e, kTakePhotoButton, panel, at(0.5f, 1, {0, -90}, {150, 120}),
                                 "Photo", colors::kButtonAlt);
    oy.takePhotoBtnObj = &photo.gameObject();

    pl::Image& stickBg =
        uiImage(e, kJoystick, panel, at(0, 0, {230, 560}, {300, 300}), colors::kPanel);
    uiImage(e, kJoystickKnob, stickBg.gameObject(), at(0.5f, 0.5f, {}, {120, 120}),
            colors::kButtonAlt);
    // Keeps the default JoystickTur and cam, unlike the garage's sticks, which set both.
    stickBg.gameObject().addComponent<VirtualJoystick>();
    oy.joystickObj = &stickBg.gameObject();
    s.placer->joystickobj = &stickBg.gameObject();

    pl::Button& bigger = uiButton(e, kBuyutButton, panel, at(1, 0, {-110, 700}, {130, 130}), "+",
                                  colors::kButtonAlt);
    pl::Button& smaller = uiButton(e, kKucultButton, panel, at(1, 0, {-110, 550}, {130, 130}), "-",
                                   colors::kButtonAlt);
    oy.buyutObj = &bigger.gameObject();
    oy.kucultObj = &smaller.gameObject();

    // Left pop-out: reset and magnet.
    pl::Image& side =
        uiImage(e, kSolAcilirPanel, panel, at(0, 0.5f, {140, 0}, {250, 520}), colors::kPanel);
    // The four buttons hang from both ends of this panel. With its height of 520 their offsets
    // fall 75, 200, 320 and 445 below the top, at least 120 apart for buttons 110 high. A height
    // of 500 would bring the middle two to 100 apart and make them overlap.
    auto& sideMenu = side.gameObject().addComponent<AcilirMenu>();
    sideMenu.YandanAcildiMi = true;
    pl::Button& reset = uiButton(e, kResetButton, side.gameObject(),
                                 at(0.5f, 1, {0, -75}, {210, 110}), "Reset", colors::kButton);
    // The operation is text naming a component and its method, so the compiler does not notice
    // when a rename leaves it behind.
    bindClick(reset, *s.plane, "SelectPlanePlacer.OrijinSifirla");
    pl::Button& magnet = uiButton(e, kMagnetButton, side.gameObject(),
                                  at(0.5f, 1, {0, -200}, {210, 110}), "Magnet", colors::kButton);
    bindClick(magnet, *s.plane, "SelectPlanePlacer.JewelMagnetAc");
    pl::Button& magnetOff =
        uiButton(e, kMagnetOffButton, side.gameObject(), at(0.5f, 0, {0, 200}, {210, 110}),
                 "No magnet", colors::kButton);
    bindClick(magnetOff, *s.plane, "SelectPlanePlacer.JewelMagnetKapat");
    pl::Button& ball = uiButton(e, kBallButton, side.gameObject(), at(0.5f, 0, {0, 75}, {210, 110}),
                                "Ball", colors::kButtonAlt);
    bindClick(ball, screen, "BallLauncher.Launch");
    pl::Button& sideToggle = uiButton(e, kSolMenuButton, panel, at(0, 0.5f, {60, 330}, {100, 100}),
                                      "<", colors::kButtonAlt);
    // The toggle is a child of the game panel, not of the pop-out it works, so hiding the pop-out
    // does not hide the toggle. That is why the drop and back lists below name both.
    bindClick(sideToggle, side.gameObject(), "AcilirMenu.MenuYandanAcYadaKapat");
    oy.solAcilirPanelObj = &side.gameObject();

    // Bottom pop-out: the creature's animation button.
    pl::Image& bottom =
        uiImage(e, kAltAcilirPanel, panel, at(0.5f, 0, {0, 140}, {900, 250}), colors::kPanel);
    auto& bottomMenu = bottom.gameObject().addComponent<AcilirMenu>();
    // This menu pairs AcildiMi with MenuAcYadaKapat, while the side menu pairs YandanAcildiMi with
    // MenuYandanAcYadaKapat; keep flag and operation together.
    bottomMenu.AcildiMi = true;
    pl::GameObject& buttons =
        uiBox(e, kAnimButtonPanel, bottom.gameObject(), at(0.5f, 0.5f, {}, {340, 140}))
            .gameObject();
    // The box is still empty here. Its address also goes to the placer's acilirAltPanel, so both
    // pointers mean one object.
    s.animButtonPanel = &buttons;
    // Feeding: the creature stops to eat, and stops eating (back to rest).
    pl::Button& eat = uiButton(e, kEatButton, bottom.gameObject(),
                               at(1, 0.5f, {-205, 60}, {150, 100}), "Eat", colors::kButton);
    // The explicit std::string matters wherever bool is accepted too: C++ prefers to convert a
    // bare literal, a pointer, to bool.
    bindClick(eat, *s.plane, "SelectPlanePlacer.AnimParameterTrue", std::string("eat"));
    pl::Button& stopEating =
        uiButton(e, kStopEatingButton, bottom.gameObject(), at(1, 0.5f, {-205, -60}, {150, 100}),
                 "Stop", colors::kButton);
    bindClick(stopEating, *s.plane, "SelectPlanePlacer.AnimParameterFalse", std::string("eat"));
    s.placer->acilirAltPanel = &buttons;
    pl::Button& bottomToggle = uiButton(e, kAltMenuButton, panel, at(1, 0, {-110, 140}, {100, 100}),
                                        "v", colors::kButtonAlt);
    // buildBonusPanel finds this toggle and the side one by name and binds their hiding to its own
    // buttons. It skips a toggle it cannot find, so this panel must be built first.
    bindClick(bottomToggle, bottom.gameObject(), "AcilirMenu.MenuAcYadaKapat");
    oy.altAcilirPanelObj = &bottom.gameObject();

    // The flying-creature button: shown by the animation button, leads to the bonus panel.
    pl::Button& ucan =
        pictureButton(e, kUcanButton, panel, at(1, 0.5f, {-130, 250}, {220, 220}), "Bonus!");
    ucan.gameObject().setTag(kUcanBtnTag);
    bindClick(ucan, screen, "OyunYoneticisi.UcanButonClick");
    oy.ucanBtnObj = &ucan.gameObject();

    // Drop: the plane freezes, the controls come out and the flying button offers its next
    // creature.
    pl::Button& drop = uiButton(e, kBirakButton, panel, at(0.5f, 0, {0, 150}, {360, 150}), "Drop",
                                colors::kButton);
    pl::GameObject& dropObj = drop.gameObject();
    bindClick(drop, *s.plane, "SelectPlanePlacer.BirakObje");
    // The slider and the photo button start active, but are listed so that a drop shows them even
    // if something has hidden them meanwhile. The flying-creature button is left out: a drop only
    // changes its picture.
    for (pl::GameObject* shown :
         {&stickBg.gameObject(), &bigger.gameObject(), &smaller.gameObject(), &side.gameObject(),
          &sideToggle.gameObject(), &bottom.gameObject(), &bottomToggle.gameObject(),
          &photo.gameObject(), &slider})
        bindClick(drop, *shown, "GameObject.SetActive", true);
    bindClick(drop, screen, "OyunYoneticisi.UcanBtnImageDegistir");
    // Bound last, after everything else the click has to do. The button also shares its place with
    // the bottom pop-out, at offsets 150 and 140 from the bottom centre, so one goes as the other
    // appears.
    bindClick(drop, dropObj, "GameObject.SetActive", false);
    oy.selectPlaceBtnObj = &dropObj;

    // Back: every creature hidden, the controls put away, the main menu.
    pl::Button& back =
        uiButton(e, kGeriButton, panel, at(0, 1, {110, -90}, {180, 120}), "Back", colors::kDanger);
    bindClick(back, *s.plane, "SelectPlanePlacer.GeriButon");
    // Undoes the drop for the seven controls it brought out, and also hides the flying-creature
    // button, which may have been shown since.
    for (pl::GameObject* hidden :
         {&stickBg.gameObject(), &bigger.gameObject(), &smaller.gameObject(), &side.gameObject(),
          &sideToggle.gameObject(), &bottom.gameObject(), &bottomToggle.gameObject(),
          &ucan.gameObject()})
        bindClick(back, *hidden, "GameObject.SetActive", false);
    // Brings back the drop button that the last drop hid; without this the next creature could not
    // be dropped.
    for (pl::GameObject* shown : {&dropObj, &photo.gameObject(), &slider})
        bindClick(back, *shown, "GameObject.SetActive", true);
    bindClick(back, screen, "PanelManager.PanelOneGetir", 1);

    // The same eight objects that back hides, so the first visit starts like every later one. A
    // new control of this kind belongs in both lists and in the drop's. They are created first and
    // hidden afterwards because the bindings and stored pointers need existing objects.
    for (pl::GameObject* later :
         {&stickBg.gameObject(), &bigger.gameObject(), &smaller.gameObject(), &side.gameObject(),
          &sideToggle.gameObject(), &bottom.gameObject(), &bottomToggle.gameObject(),
          &ucan.gameObject()})
        later->setActive(false);
}

}  // namespace pellora::play
