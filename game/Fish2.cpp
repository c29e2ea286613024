/*
 * Steers a creature by a chase: it follows the marker kup, while kup runs ahead to
 * targettargetvect, which a tap or an arrival replaces. The same step collects jewels from the
 * list that JewelDiziDoldur must have filled first. Apart from the movement, a chain of buttons
 * drives the animator: each press plays one parameter and builds the button for the next.
 */
#include "game/Fish2.h"

#include <cmath>

#include "game/PuanManager.h"
#include "game/SelectPlanePlacer.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace pellora {

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kMarkerDepth = -14.1f;    // kup's height when it is reset under the camera
constexpr float kStepScale = 0.4331099f;  // step = s x adim x dt / kStepScale
constexpr float kJewelReach = 5;          // a jewel closer than this is collected
constexpr float kBurstSeconds = 4;

}  // namespace

void Fish2::onFirstEnabled() {
    KonumlariResetle();
}

// Puts the marker under the camera and the target above the plane by minheight. Without a camera
// or plane, the origin stands in.
void Fish2::KonumlariResetle() {
    const pl::Vec3 c = cam ? cam->position() : pl::Vec3{};
    if (kup) kup->setPosition({c.x, kMarkerDepth, c.z});
    const pl::Vec3 plane = selectPlaneObj ? selectPlaneObj->position() : pl::Vec3{};
    targettargetvect = plane + pl::Vec3{0, minheight, 0};
}

// Starts the list afresh, so jewels tagged after this call are not collected until it runs again.
void Fish2::JewelDiziDoldur() {
    jewelArr.clear();
    for (pl::GameObject* j : engine().findAllWithTag("jewel"))
        jewelArr.emplace_back(j);
}

// Prefers the animator stored by CreateAnimatorControlButtons; before that has run, it looks on
// the first child. Null when neither has one.
pl::Animator* Fish2::stateMachine() const {
    if (anim) return anim.get();
    pl::GameObject* holder = gameObject().child(0);
    return holder ? holder->getComponent<pl::Animator>() : nullptr;
}

void Fish2::OtomatikHayvanHareketiniBaslat() {
    pl::Animator* a = stateMachine();
    if (!a) return;
    std::vector<std::string> names;
    for (const pl::AnimatorParameter& p : a->parameters())
        names.push_back(p.name);
    // The order is a priority: a machine with both "fly" and "walk" gets "walk", and only that one
    // is set.
    for (const char* roam : {"walk", "swim", "fly"}) {
        if (DizideStrVarMi(roam, names)) {
            a->setBool(roam, true);
            return;
        }
    }
}

bool Fish2::DizideStrVarMi(const std::string& str, const std::vector<std::string>& StrArr) const {
    for (const std::string& s : StrArr)
        if (s == str) return true;
    return false;
}

// One movement step; adim is the speed. Taps come first, so that the arrival test below already
// uses the tight radius a tap sets and does not replace the tapped target at once.
void Fish2::HayvanHareketEttir(float adim) {
    SelectPlanePlacer* placer =
        selectPlaneObj ? selectPlaneObj->getComponent<SelectPlanePlacer>() : nullptr;
    // Taps: every touch on the screen, in order; the last one of the step wins. A touch that
    // began on a control is the control's.
    if (auto* input = engine().services().find<pl::Input>(); input && input->touchCount() > 0) {
        if (const pl::Camera* main = pl::Camera::main(engine()))
            for (const pl::Touch& t : input->touches())
                if (!placer || !placer->touchBeganOnControl(t.fingerId))
                    HandleInput(main->screenPointToRay(t.position));
    }
    const float s = selectPlaneObj ? selectPlaneObj->localScale().x : 1.0f;
    const float dt = time().deltaTime();
    pl::GameObject& self = gameObject();
    const pl::Vec3 kupPos = kup ? kup->position() : self.position();

    // Arrival. The marker is still close when the new target is drawn, so durdur blocks this
    // branch until DurdurTrue runs a second later; otherwise each step would draw another target.
    if (pl::distance(self.position(), kupPos) < hassasiyet && !durdur) {
        moveRayPlane();
        targettargetvect = UcgeninIcindeNoktaVer(100, 15);
        durdur = true;
        invoke("DurdurTrue", 1);
        if (kup && kup->child(0)) kup->child(0)->setActive(false);
        // Back to the wide radius for roaming; HandleInput narrows it to 0.01 so that the creature
        // goes all the way to a tapped point.
        hassasiyet = 5;
        if (ok) ok->setActive(false);
    }
    // The arrow goes once the marker reaches it, which can be before the creature does.
    if (kup && ok && pl::distance(kup->position(), ok->position()) < 0.5f) ok->setActive(false);

    if (kup) self.lookAt(kup->position(), pl::Vec3::up());
    // With s = 1, adim = 0.4331099 and dt = 0.02 the step is 0.02: the creature moves up to 0.01
    // and the marker up to 0.04. The marker must stay the faster one to lead the creature.
    const float step = s * adim * dt / kStepScale;
    if (kup) {
        self.setPosition(pl::moveTowards(self.position(), kup->position(), step * 0.5f));
        kup->setPosition(pl::moveTowards(kup->position(), targettargetvect, step * 2));
    }
    collectJewels();
}

void Fish2::moveRayPlane() {
    pl::GameObject* rayplane = engine().findWithTag("rayplane");
    if (!rayplane || !selectPlaneObj) return;
    const float h = random().range(minheight, maxheight);
    rayplane->setPosition(selectPlaneObj->position() + pl::Vec3{0, h, 0});
}

void Fish2::collectJewels() {
    SelectPlanePlacer* placer =
        selectPlaneObj ? selectPlaneObj->getComponent<SelectPlanePlacer>() : nullptr;
    // The creature stands still while its jewels are checked.
    const pl::Vec3 at = gameObject().position();
    // By reference, so that the reset empties the slot in the list itself. Slots are emptied, not
    // erased, which keeps the loop valid.
    for (Obj& slot : jewelArr) {
        pl::GameObject* jewel = slot.get();
        // Compares squares, 25 for a reach of 5; a jewel at exactly 5 stays.
        if (!jewel || (jewel->position() - at).lengthSquared() >= kJewelReach * kJewelReach)
            continue;
        // Emptied before the rest, so a jewel scores once. The raw pointer still serves for the
        // burst's position, so destroy comes after that.
        slot.reset();
        if (placer && placer->jewelCollectSoundAudio) placer->jewelCollectSoundAudio->play();
        if (shockWavePrefObj) {
            pl::GameObject& burst = engine().instantiate(*shockWavePrefObj);
            burst.setRotation(pl::Quat::identity());
            burst.setPosition(jewel->position());
            burst.setLocalEulerAngles({static_cast<float>(random().range(0, 360)),
                                       static_cast<float>(random().range(0, 360)),
                                       static_cast<float>(random().range(0, 360))});
            burst.setActive(true);
            PatlamaObjeYoket(&burst);
        }
        engine().destroy(*jewel);
        if (auto* points = sceneObj ? sceneObj->getComponent<PuanManager>() : nullptr)
            points->PrefePuanKaydet(random().range(30, 100), true);
    }
}

// Turns a tap into the target. Nothing changes when the ray hits nothing or RayBool is off.
void Fish2::HandleInput(const pl::Ray& inputRay) {
    pl::Physics* physics = pl::Physics::of(engine());
    pl::RaycastHit hit;
    if (!physics || !physics->raycast(inputRay, hit) || !RayBool) return;
    // The hit is already taken, so the new height can only matter to later rays.
    moveRayPlane();
    targettargetvect = hit.point;
    if (ok) {
        ok->setActive(true);
        ok->setPosition(targettargetvect);
    }
    if (kup && kup->child(0)) kup->child(0)->setActive(true);
    hassasiyet = 0.01f;
}

// A random point in a triangle before the camera: one corner at rmin straight ahead, two at rmax,
// turned aci degrees to either side. The first parameter is ignored, and the height is the
// plane's.
pl::Vec3 Fish2::UcgeninIcindeNoktaVer(float /*r*/, float aci) {
    const pl::Vec3 c = cam ? cam->position() : pl::Vec3{};
    const float yaw = cam ? cam->eulerAngles().y : 0.0f;
    // 90 - yaw turns a heading measured from +z into an angle from +x: yaw 0 gives 90 degrees, so
    // this corner lies at c.z + rmin.
    const float ax = c.x + rmin * std::cos((90 - yaw) * kDegToRad);
    const float az = c.z + rmin * std::sin((90 - yaw) * kDegToRad);
    const float bx = c.x + rmax * std::cos((90 - yaw - aci) * kDegToRad);
    const float bz = c.z + rmax * std::sin((90 - yaw - aci) * kDegToRad);
    const float cx = c.x + rmax * std::cos((90 - yaw + aci) * kDegToRad);
    const float cz = c.z + rmax * std::sin((90 - yaw + aci) * kDegToRad);
    const float u = random().value();
    const float v = random().value();
    // The square root spreads points evenly over the area; plain u would crowd them at the near
    // corner. For u = 0.25 and v = 0.5 the corner weights are 0.5, 0.25 and 0.25, which sum to 1.
    const float w = std::sqrt(u);
    const float y = selectPlaneObj ? selectPlaneObj->position().y : 0.0f;
    return {(1 - w) * ax + w * (1 - v) * bx + w * v * cx, y,
            (1 - w) * az + w * (1 - v) * bz + w * v * cz};
}

void Fish2::PatlamaObjeYoket(pl::GameObject* go) {
    if (go) engine().destroy(*go, kBurstSeconds);
}

// Empties the panel, then offers the parameter at animatorButonIndex. If that one is not a Bool,
// no button is made.
void Fish2::CreateAnimatorControlButtons() {
    pl::GameObject* panel = ParentPanel ? &ParentPanel->gameObject() : nullptr;
    if (panel)
        for (pl::GameObject* child : panel->children())
            engine().destroy(*child);
    // Parameter 0 is passed over.
    if (animatorButonIndex == 0) animatorButonIndex = 1;
    pl::GameObject* holder = gameObject().child(0);
    anim = holder ? holder->getComponent<pl::Animator>() : nullptr;
    if (!anim || anim->parameterCount() == 0) return;
    // A machine with fewer than two parameters gets no button.
    if (animatorButonIndex >= anim->parameterCount()) return;
    const pl::AnimatorParameter p =
        anim->parameters()[static_cast<std::size_t>(animatorButonIndex)];
    log("Parameter Name2: " + p.name);
    if (p.type != pl::AnimatorParameterType::Bool) return;
    anim->setBool(p.name, false);
    if (!prefButton || !panel) return;
    pl::GameObject& button = engine().instantiate(*prefButton, panel, false);
    if (pl::GameObject* label = button.child(1))
        if (auto* text = label->getComponent<pl::Text>()) text->text = p.name;
    button.setLocalScale(pl::Vec3::one());
    button.setActive(true);
    if (auto* b = button.getComponent<pl::Button>()) {
        // Drops bindings copied from the template, leaving this creature's ButtonClicked with the
        // parameter's name as its argument.
        b->onClick.bindings.clear();
        b->onClick.bindings.push_back({gameObject().ref(), "Fish2.ButtonClicked", p.name, false});
    }
}

void Fish2::ButtonClicked(std::string parameter) {
    const pl::Vec3 c = cam ? cam->position() : pl::Vec3{};
    // The marker returns under the camera but the target is kept, so it sets off from there again.
    if (kup) kup->setPosition({c.x, kMarkerDepth, c.z});
    pl::Animator* a = stateMachine();
    if (!a) return;
    // Clearing every Bool first leaves the pressed one as the only one set.
    for (const pl::AnimatorParameter& p : a->parameters())
        if (p.type == pl::AnimatorParameterType::Bool) a->setBool(p.name, false);
    a->setBool(parameter, true);
    // Pressing the same name again restarts the current state from its beginning.
    if (stateName_eski == parameter) {
        const pl::AnimatorStateInfo playing = a->currentState(0);
        if (playing.valid()) a->play(playing.nameHash, 0, 0);
    }
    stateName_eski = parameter;
    if (animatorButonIndex >= 1)
        if (pl::GameObject* gamePanel = engine().findWithTag("gamePanel"))
            for (pl::GameObject* child : gamePanel->children())
                if (child->compareTag("ucanBtn")) child->setActive(true);
    const int n = a->parameterCount();
    // With four parameters the index runs 1, 2, 3, then 0, which CreateAnimatorControlButtons
    // raises to 1. The test on n avoids a modulo by zero.
    animatorButonIndex = n > 0 ? (animatorButonIndex + 1) % n : 0;
    CreateAnimatorControlButtons();
}

// Despite its name it clears durdur, letting arrivals count again.
void Fish2::DurdurTrue() {
    durdur = false;
}

const pl::OperationTable& Fish2::operations() const {
    static const pl::OperationTable table{
        pl::op("KonumlariResetle", &Fish2::KonumlariResetle),
        pl::op("JewelDiziDoldur", &Fish2::JewelDiziDoldur),
        pl::op("OtomatikHayvanHareketiniBaslat", &Fish2::OtomatikHayvanHareketiniBaslat),
        pl::op("HayvanHareketEttir", &Fish2::HayvanHareketEttir),
        pl::op("PatlamaObjeYoket", &Fish2::PatlamaObjeYoket),
        pl::op("CreateAnimatorControlButtons", &Fish2::CreateAnimatorControlButtons),
        pl::op("ButtonClicked", &Fish2::ButtonClicked),
        pl::op("DurdurTrue", &Fish2::DurdurTrue)};
    return table;
}

void Fish2::remapRefs(const pl::RefRemap& remap) {
    for (Obj* o : {&selectPlaneObj, &sceneObj, &kup, &ok, &cam, &prefButton, &shockWavePrefObj})
        remap(*o);
    remap(ParentPanel);
    remap(anim);
    for (auto& j : jewelArr)
        remap(j);
}

}  // namespace pellora
