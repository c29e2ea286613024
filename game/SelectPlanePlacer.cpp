/*
 * Opens the creature chosen on a grid, positions the plane in the scene and switches the tools of
 * the active creature. A tap enters through HayvanAc or BalikAc and reaches openOrShowUnlock,
 * which shows the unlock panel or goes on through leavePanelAndOpen to HayvaniAktifEt; an unlock
 * in PuanManager joins that path at the panel-leaving methods. Meanwhile onFrame places the plane
 * from the camera, slider and joystick until BirakObje sets birak, after which the camera no
 * longer moves it. The later buttons act on aktifhayvan, so a creature has to be opened first.
 */
#include "game/SelectPlanePlacer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdsManager.h"
#include "game/Fish2.h"
#include "game/OyunYoneticisi.h"
#include "game/PanelManager.h"
#include "game/creature_index.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/input/input.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_events.h"
#include "view/VirtualJoystick.h"

namespace pellora {

namespace {

constexpr float kDegToRad = 0.017453292f;
// Farthest horizontal distance between camera and plane, also used when the view direction gives
// no usable distance.
constexpr float kMaxDistance = 40;
constexpr float kHeightPerSliderUnit = 30;
constexpr float kJoystickStep = 6;
constexpr float kJewelRise = 5;
constexpr float kReferenceFramesPerSecond = 60;

pl::Text* textOn(pl::GameObject* o) {
    return o ? o->getComponent<pl::Text>() : nullptr;
}

}  // namespace

void SelectPlanePlacer::onFirstEnabled() {
    OY = sceneObj ? sceneObj->getComponent<OyunYoneticisi>() : nullptr;
    // Has to come before computeGazePoint, which multiplies by this height. A slider value of 0.5
    // gives 15.
    heightphone = sliderValue() * kHeightPerSliderUnit;
    computeGazePoint();
    dis_y = (cam ? cam->position().y : 0.0f) - heightphone;
}

// Keeps the ids of fingers that went down on a user interface element, for touchBeganOnControl.
// Such a finger stays listed while it is held, even after it slides off the element.
void SelectPlanePlacer::trackControlTouches() {
    auto* input = engine().services().find<pl::Input>();
    if (!input) {
        // Without an input service no lift would be noticed, so the list is emptied rather than
        // left stale.
        controlFingers_.clear();
        return;
    }
    const std::vector<pl::Touch>& touches = input->touches();
    // A finger lifted, or put down again (its id comes back at once), starts afresh.
    std::erase_if(controlFingers_, [&](int id) {
        return std::none_of(touches.begin(), touches.end(), [id](const pl::Touch& t) {
            return t.fingerId == id && t.phase != pl::TouchPhase::Began;
        });
    });
    // Runs after the erasing, which has just dropped ids in their Began phase, so a finger put
    // down again is judged by its new position and is not listed twice.
    for (const pl::Touch& t : touches)
        if (t.phase == pl::TouchPhase::Began && pl::UiEvents::raycast(engine(), t.position))
            controlFingers_.push_back(t.fingerId);
}

bool SelectPlanePlacer::touchBeganOnControl(int fingerId) const {
    return std::find(controlFingers_.begin(), controlFingers_.end(), fingerId) !=
           controlFingers_.end();
}

void SelectPlanePlacer::onFrame() {
    // The user interface has had this frame's touches; the creatures' steps come later.
    trackControlTouches();
    heightphone = sliderValue() * kHeightPerSliderUnit;
    dis_y = 0 - heightphone;  // the floor is measured from the scene's origin
    pl::GameObject& plane = gameObject();
    // Until the creature is released the plane follows the camera's gaze and is turned to the
    // camera's yaw plus 180 degrees, towards the viewer. Afterwards dis_x and dis_z keep their
    // last values, while slider and joystick still move the plane.
    if (!birak) {
        computeGazePoint();
        const pl::Vec3 own = plane.eulerAngles();
        const float camYaw = cam ? cam->eulerAngles().y : 0.0f;
        plane.setEulerAngles({own.x, camYaw + 180, own.z});
    }
    // The joystick's readings are steps per frame of a 60 Hz display; scaled by the frame's
    // share of that, the plane keeps its pace at any frame rate (and stands while paused).
    if (auto* stick = joystickobj ? joystickobj->getComponent<VirtualJoystick>() : nullptr) {
        // About 1 at 60 frames per second and 2 at 30, so half as many frames add up to the same
        // distance.
        const float frames = time().deltaTime() * kReferenceFramesPerSecond;
        hor += stick->Horizontal() * frames;
        ver += stick->Vertical() * frames;
    }
    // The joystick offset grows with the plane's scale: an accumulated hor of 1 shifts it by 6
    // units at scale 1 and by 3 at scale 0.5.
    const float s = plane.localScale().x;
    plane.setPosition({dis_x + hor * s * kJoystickStep, dis_y, dis_z + ver * s * kJoystickStep});
}

// Finds where the camera's view direction meets a floor heightphone below it. Looking 45 degrees
// down from a height of 15 gives a distance of 15. A height of 0 gives distance 0, which puts the
// plane straight below the camera.
void SelectPlanePlacer::computeGazePoint() {
    const pl::Vec3 angles = cam ? cam->eulerAngles() : pl::Vec3{};
    const pl::Vec3 camPos = cam ? cam->position() : pl::Vec3{};
    // Looking level or upward gives a negative or huge distance, and so the cap.
    r = std::tan((90 - angles.x) * kDegToRad) * heightphone;
    if (r > kMaxDistance || r < 0 || !std::isfinite(r)) r = kMaxDistance;
    // Turns yaw, measured from the z axis, into an angle from the x axis for cos and sin: yaw 0
    // moves the point along +z, yaw 90 along +x.
    const float heading = (90 - angles.y) * kDegToRad;
    dis_x = camPos.x + r * std::cos(heading);
    dis_z = camPos.z + r * std::sin(heading);
}

// A missing slider counts as 0, which leaves the floor at the origin's height.
float SelectPlanePlacer::sliderValue() const {
    const auto* s = slider ? slider->getComponent<pl::Slider>() : nullptr;
    return s ? s->value() : 0.0f;
}

// Common gate for access by index: an index outside the list, an empty slot and an object without
// Fish2 are logged and give null, and the callers then stop.
Fish2* SelectPlanePlacer::creature(int index, const char* who) const {
    if (index < 0 || index >= static_cast<int>(animals.size()) ||
        !animals[static_cast<std::size_t>(index)]) {
        log(std::string(who) + ": no creature " + std::to_string(index) + " among " +
            std::to_string(animals.size()) + "; ignored");
        return nullptr;
    }
    Fish2* f = animals[static_cast<std::size_t>(index)]->getComponent<Fish2>();
    if (!f) log(std::string(who) + ": creature " + std::to_string(index) + " has no Fish2");
    return f;
}

pl::GameObject* SelectPlanePlacer::gridButton(const Obj& grid, int position,
                                              const char* who) const {
    pl::GameObject* b = grid && position >= 0 ? grid->child(position) : nullptr;
    if (!b) log(std::string(who) + ": no grid button " + std::to_string(position) + "; ignored");
    return b;
}

// Opens or offers an animal. The animals list holds the fish first, so an animal's grid position
// is its index minus kFishCount: index kFishCount is button 0. A fish index passed here gives a
// negative position, which gridButton refuses.
void SelectPlanePlacer::HayvanAc(int index) {
    log("HayvanAc fonksiyonuna geldi");
    if (!OY) return;
    pl::GameObject* button = gridButton(OY->gridObj, index - kFishCount, "HayvanAc");
    if (!button || !creature(index, "HayvanAc")) return;
    animalButonIndex = index - kFishCount;
    // PuanManager later needs both numbers: the grid position to find the lock overlay and the
    // list index to open the creature. They are stored only after both lookups have succeeded, so
    // a bad tap leaves the previous choice in place.
    OY->tiklananHayvanButonIndex = index - kFishCount;
    OY->tiklananHayvanIndex = index;
    openOrShowUnlock(*button, OY->ImgUnlockObj, OY->unlockBtnObj, OY->UnlockPriceTxtObj, true,
                     index);
}

// For fish the grid position and the list index are the same number, so index is stored twice.
// isFishIndex turns away animals even if the grid has a button at that position.
void SelectPlanePlacer::BalikAc(int index) {
    if (!OY) return;
    pl::GameObject* button = gridButton(OY->gridFishObj, index, "BalikAc");
    if (!button || !isFishIndex(index) || !creature(index, "BalikAc")) return;
    OY->tiklananBalikButonIndex = index;
    OY->tiklananBalikIndex = index;
    openOrShowUnlock(*button, OY->ImgUnlockFishObj, OY->unlockBtnFishObj, OY->UnlockPriceTxtFishObj,
                     false, index);
}

void SelectPlanePlacer::openOrShowUnlock(pl::GameObject& button, const Obj& unlockPanel,
                                         const Obj& unlockAdBtn, const Obj& priceTxt, bool animal,
                                         int index) {
    pl::GameObject* overlay = button.child(1);
    // A button without an overlay counts as unlocked, which agrees with PuanManager::lockStringOf.
    if (overlay && overlay->activeSelf()) {
        // Locked: the unlock panel with the price; the unlock itself is PuanManager's.
        if (animal) log("HayvanAc else ye girdi");
        if (unlockPanel) unlockPanel->setActive(true);
        // The unlock-by-ad button appears only when the ads manager answers true; otherwise the
        // panel offers the price alone.
        if (OY->adsM && OY->adsM->SetTotalOdulluReklamDurumu() && unlockAdBtn)
            unlockAdBtn->setActive(true);
        // The price comes from the text on the first child of the overlay's first child. If that
        // text is missing, the panel keeps the price it showed before.
        pl::Text* price = textOn(overlay->child(0) ? overlay->child(0)->child(0) : nullptr);
        pl::Text* shown = textOn(priceTxt.get());
        if (price && shown) shown->text = price->text;
        return;
    }
    if (animal) log("HayvanAc if e girdi");
    if (OY->adsM) OY->adsM->GecisReklamGoster();
    if (animal)
        HayvanlarPaneldenGamePaneleGec(index);
    else
        BaliklarPaneldenGamePaneleGec(index);
}

// Reached from an unlocked grid button and from PuanManager::KilitAc. The creature is checked
// first, so that a bad index does not close the panel with nothing to open behind it.
void SelectPlanePlacer::HayvanlarPaneldenGamePaneleGec(int index) {
    log("HayvanlarPaneldenGamePaneleGec fonksiyonuna geldi");
    if (!creature(index, "HayvanlarPaneldenGamePaneleGec")) return;
    leavePanelAndOpen(OY ? OY->animalPanelObj : Obj{}, index, "HayvanlarPaneldenGamePaneleGec");
}

void SelectPlanePlacer::BaliklarPaneldenGamePaneleGec(int index) {
    if (!creature(index, "BaliklarPaneldenGamePaneleGec")) return;
    leavePanelAndOpen(OY ? OY->fishPanelObj : Obj{}, index, "BaliklarPaneldenGamePaneleGec");
}

// Shared last step for animals and fish. It works without OY too: the panel steps are skipped and
// the creature is still opened.
void SelectPlanePlacer::leavePanelAndOpen(const Obj& panel, int index, const char* who) {
    if (panel) panel->setActive(false);
    // An unlock panel left open would pay for the creature it was opened for later, whatever
    // was opened since.
    if (OY)
        for (const Obj* o : {&OY->ImgUnlockObj, &OY->ImgAlertObj, &OY->unlockBtnObj,
                             &OY->ImgUnlockFishObj, &OY->ImgAlertFishObj, &OY->unlockBtnFishObj})
            if (*o) (*o)->setActive(false);
    HayvaniAktifEt(index);
    if (OY) {
        if (OY->takePhotoBtnObj) OY->takePhotoBtnObj->setActive(false);
        if (OY->sliderObj) OY->sliderObj->setActive(false);
    }
    // Runs once more in InvokeHayvanAc, so the panel ends up with the shown creature's button.
    if (Fish2* f = creature(index, who)) f->CreateAnimatorControlButtons();
}

// Prepares the creature but leaves it hidden; InvokeHayvanAc shows it. A bad index returns before
// anything is hidden, so the creature on screen stays.
void SelectPlanePlacer::HayvaniAktifEt(int a) {
    log("HayvaniAktifEt fonksiyonuna geldi");
    Fish2* chosen = creature(a, "HayvaniAktifEt");
    if (!chosen) return;
    for (const auto& animal : animals)
        if (animal) animal->setActive(false);
    // Keeps Fish2 switched off while the plane is being placed; BirakObje switches it on.
    chosen->setEnabled(false);
    // The invoked method takes no argument, so the index travels in aPublic and must be set before
    // the call is scheduled.
    aPublic = a;
    invoke("InvokeHayvanAc", 0);
    // RandomJewelCreate ignores its argument and reads aktifhayvan, so this has to be set first;
    // otherwise the jewels would be placed by the previously opened creature.
    aktifhayvan = a;
    pl::GameObject& body = chosen->gameObject();
    body.setLocalPosition({0, chosen->startheight, 0});
    body.setLocalRotation(pl::Quat::identity());
    RandomJewelCreate(a);
    // Called after RandomJewelCreate, so the new jewels already exist at this point.
    chosen->JewelDiziDoldur();
    if (OY && OY->panelM) OY->panelM->PanelOneGetir(0);
}

void SelectPlanePlacer::InvokeHayvanAc() {
    log("InvokeHayvanAc fonksiyonuna geldi");
    Fish2* f = creature(aPublic, "InvokeHayvanAc");
    if (!f) return;
    f->gameObject().setActive(true);
    f->CreateAnimatorControlButtons();
}

// Does nothing without an active creature or a jewel template. The points come from the active
// creature and are raised by 5 units.
void SelectPlanePlacer::RandomJewelCreate(int /*aktifHayvan*/) {
    Fish2* active = creature(aktifhayvan, "RandomJewelCreate");
    if (!active || !prefObj) return;
    const int n = random().range(5, 10);
    for (int i = 0; i < n; ++i) {
        const pl::Vec3 p = active->UcgeninIcindeNoktaVer(100, 15);
        pl::GameObject& jewel = engine().instantiate(*prefObj);
        jewel.setRotation(pl::Quat::identity());
        jewel.setPosition(p + pl::Vec3{0, kJewelRise, 0});
        jewel.setActive(true);  // the template itself may be kept hidden
        log("Jewel:" + pl::toText(jewel.position()));
    }
}

// Releases the creature: onFrame stops following the gaze, and Fish2 is enabled before its
// positions are reset.
void SelectPlanePlacer::BirakObje() {
    birak = true;
    if (Fish2* f = creature(aktifhayvan, "BirakObje")) {
        f->setEnabled(true);
        f->KonumlariResetle();
    }
}

// Counterpart of BirakObje: the plane follows the camera again, and visible creatures lose Fish2
// and are hidden. aktifhayvan and the joystick offset are kept; OrijinSifirla clears the latter.
void SelectPlanePlacer::GeriButon() {
    birak = false;
    for (const auto& animal : animals) {
        if (!animal || !animal->activeSelf()) continue;
        if (auto* f = animal->getComponent<Fish2>()) f->setEnabled(false);
        animal->setActive(false);
    }
    if (acilirAltPanel)
        for (pl::GameObject* child : acilirAltPanel->children())
            engine().destroy(*child);
}

// Drops the accumulated joystick offset, so the next onFrame puts the plane back at dis_x and
// dis_z.
void SelectPlanePlacer::OrijinSifirla() {
    hor = 0;
    ver = 0;
}

void SelectPlanePlacer::JewelMagnetAc() {
    jewelMagnet = true;
}

void SelectPlanePlacer::JewelMagnetKapat() {
    jewelMagnet = false;
}

// The flag belongs to the active creature alone, so opening another one does not carry it over.
void SelectPlanePlacer::RayiAc() {
    if (Fish2* f = creature(aktifhayvan, "RayiAc")) f->RayBool = true;
}

void SelectPlanePlacer::RayiKapat() {
    if (Fish2* f = creature(aktifhayvan, "RayiKapat")) f->RayBool = false;
}

// Leaves one Bool parameter on: the animator's Bool parameters are set to false before the named
// one is set to true. With "a" on, asking for "b" ends with "a" off and "b" on. The animator is
// looked up on the creature's first child.
void SelectPlanePlacer::AnimParameterTrue(std::string parameter) {
    Fish2* f = creature(aktifhayvan, "AnimParameterTrue");
    pl::GameObject* holder = f ? f->gameObject().child(0) : nullptr;
    auto* anim = holder ? holder->getComponent<pl::Animator>() : nullptr;
    if (!anim) return;
    for (const pl::AnimatorParameter& p : anim->parameters()) {
        log("Parameter Name: " + p.name);
        if (p.type == pl::AnimatorParameterType::Bool) {
            log("Default Bool: " + pl::toText(p.defaultBool));
            anim->setBool(p.name, false);
        }
    }
    anim->setBool(parameter, true);
}

// Clears just the named parameter and leaves the others alone, unlike AnimParameterTrue.
void SelectPlanePlacer::AnimParameterFalse(std::string parameter) {
    Fish2* f = creature(aktifhayvan, "AnimParameterFalse");
    pl::GameObject* holder = f ? f->gameObject().child(0) : nullptr;
    if (auto* anim = holder ? holder->getComponent<pl::Animator>() : nullptr)
        anim->setBool(parameter, false);
}

// Looks the position up once per frame and creature and answers repeated calls from activeAt_. A
// change of aktifhayvan within the frame forces a new lookup, but movement later in the same frame
// is seen only in the next one.
bool SelectPlanePlacer::aktifHayvanKonumu(pl::Vec3& out) const {
    const std::int64_t frame = time().frameCount();
    if (activeAt_.frame != frame || activeAt_.creature != aktifhayvan) {
        activeAt_.frame = frame;
        activeAt_.creature = aktifhayvan;
        const bool inList = aktifhayvan >= 0 && aktifhayvan < static_cast<int>(animals.size());
        const pl::GameObject* c =
            inList ? animals[static_cast<std::size_t>(aktifhayvan)].get() : nullptr;
        activeAt_.found = c != nullptr;
        if (c) activeAt_.position = c->position();
    }
    // Written even when nothing was found, and then holds an older position, so callers must test
    // the result before using out.
    out = activeAt_.position;
    return activeAt_.found;
}

const pl::OperationTable& SelectPlanePlacer::operations() const {
    using S = SelectPlanePlacer;
    static const pl::OperationTable table{
        pl::op("HayvanAc", &S::HayvanAc),
        pl::op("BalikAc", &S::BalikAc),
        pl::op("HayvanlarPaneldenGamePaneleGec", &S::HayvanlarPaneldenGamePaneleGec),
        pl::op("BaliklarPaneldenGamePaneleGec", &S::BaliklarPaneldenGamePaneleGec),
        pl::op("HayvaniAktifEt", &S::HayvaniAktifEt),
        pl::op("InvokeHayvanAc", &S::InvokeHayvanAc),
        pl::op("RandomJewelCreate", &S::RandomJewelCreate),
        pl::op("BirakObje", &S::BirakObje),
        pl::op("GeriButon", &S::GeriButon),
        pl::op("OrijinSifirla", &S::OrijinSifirla),
        pl::op("JewelMagnetAc", &S::JewelMagnetAc),
        pl::op("JewelMagnetKapat", &S::JewelMagnetKapat),
        pl::op("RayiAc", &S::RayiAc),
        pl::op("RayiKapat", &S::RayiKapat),
        pl::op("AnimParameterTrue", &S::AnimParameterTrue),
        pl::op("AnimParameterFalse", &S::AnimParameterFalse)};
    return table;
}

// aktifhayvan and aPublic are positions in animals, so they need no remapping as long as the list
// keeps its order.
void SelectPlanePlacer::remapRefs(const pl::RefRemap& remap) {
    for (Obj* o : {&cam, &slider, &joystickobj, &acilirAltPanel, &sceneObj, &prefObj})
        remap(*o);
    for (auto& a : animals)
        remap(a);
    remap(jewelCollectSoundAudio);
    remap(OY);
}

}  // namespace pellora
