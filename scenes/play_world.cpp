// The play screen's 3D world: the view camera, a light, the root object with the screen's
// components, the placement plane, the tap surface, the markers and the jewel and burst
// templates.

#include "ads/AdsManager.h"
#include "game/Jewel.h"
#include "game/NumberCounter.h"
#include "game/OyunYoneticisi.h"
#include "game/PanelManager.h"
#include "game/PuanManager.h"
#include "game/SelectPlanePlacer.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "scenes/play_generated.h"
#include "scenes/play_screen.h"
#include "scenes/play_screen_names.h"

namespace pellora::play {

namespace {

constexpr float kCameraPitch = 30;  // degrees down: the plane lies about 26 units ahead

// Play on awake is switched off so that building the scene makes no sound. Without a clip the
// source starts empty and stays silent until it is given one.
pl::AudioSource& quietSource(pl::GameObject& o, pl::AudioClipPtr clip = nullptr) {
    auto& src = o.addComponent<pl::AudioSource>();
    src.setPlayOnAwake(false);
    src.setClip(std::move(clip));
    return src;
}

pl::MeshRenderer& drawn(pl::GameObject& o, pl::Mesh mesh, std::shared_ptr<pl::Material> m) {
    return o.addComponent<pl::MeshRenderer>(pl::shareMesh(std::move(mesh)), std::move(m));
}

std::shared_ptr<pl::Material> unlitMaterial(const char* name, pl::Color color) {
    auto m = std::make_shared<pl::Material>(name);
    m->unlit = true;
    // Blending follows from alpha: the burst's 0.7 turns it on, the markers' 1 leaves it off. A
    // mesh whose own colours fade needs the flag set by hand, as the plane's disc does.
    m->transparent = color.a < 1;
    m->setColor(color);
    return m;
}

// Runs before the other builders here, because they reach the root object and its OyunYoneticisi
// through the pointers stored in the PlayScreen.
void buildRootObject(PlayScreen& s) {
    pl::Engine& e = s.engine;
    pl::GameObject& root = e.createObject(kSceneObj);
    root.setTag(kSceneObjTag);
    s.sceneObj = &root;
    s.oy = &root.addComponent<OyunYoneticisi>();
    s.panelManager = &root.addComponent<PanelManager>();
    s.points = &root.addComponent<PuanManager>();
    root.addComponent<NumberCounter>();
    AdsManager& ads = root.addComponent<AdsManager>();
    OyunYoneticisi& oy = *s.oy;
    oy.sceneObj = &root;
    oy.adsM = &ads;
    oy.puanM = s.points;
    oy.coinAudioClip = sharedClip(s, "coin");
    // This source gets no clip; the coin clip is handed over separately in coinAudioClip.
    oy.coinAudio = &quietSource(e.createObject("CoinAudio", &root));
    oy.coinSoundAudio =
        &quietSource(e.createObject("CoinSoundAudio", &root), sharedClip(s, "tick"));
    oy.victorySoundAudio = &quietSource(e.createObject("VictoryAudio", &root));
    oy.victoryEffectClips = {sharedClip(s, "victory1"), sharedClip(s, "victory2"),
                             sharedClip(s, "victory3")};
    s.points->easeType = pl::Ease::InOutQuad;
}

// Needs sceneObj, oy and camera already set in the PlayScreen: oy is dereferenced, and the other
// two are copied as they are at this moment.
void buildPlane(PlayScreen& s) {
    pl::Engine& e = s.engine;
    pl::GameObject& plane = e.createObject(kSelectPlane);
    plane.setTag(kSelectPlaneTag);
    s.plane = &plane;
    s.placer = &plane.addComponent<SelectPlanePlacer>();
    plane.setLocalScale(pl::Vec3::one() * kPlaneScale);
    pl::GameObject& holder = e.createObject("Creatures", &plane);
    // The inverse scale cancels the plane's, so creatures under the holder keep their own size: a
    // plane scale of 4 would meet 0.25 here and give 1.
    holder.setLocalScale(pl::Vec3::one() * (1 / kPlaneScale));
    quietSource(holder);  // the creatures' parent: their state sounds play here
    s.creatureHolder = &holder;
    // A disc of 9 units on the floor, drawn in the plane's own (scaled) space.
    auto& disc = drawn(
        plane, pl::makeDisc(9 / kPlaneScale, 48, pl::Color(1, 1, 1, 0.45f), pl::Color(1, 1, 1, 0)),
        unlitMaterial("PlaneDisc", pl::Color(0.55f, 0.85f, 1, 1)));
    // The material's colour has alpha 1, so unlitMaterial left it opaque, yet the mesh colours
    // carry alphas of 0.45 and 0. Without this flag the fade would not show.
    disc.sharedMaterial()->transparent = true;
    // A see-through disc must not fill the depth buffer, or it would hide things drawn after it
    // that lie behind or below it.
    disc.sharedMaterial()->depthWrite = false;
    s.oy->selectPlaneObj = &plane;
    s.oy->selectPP = s.placer;
    s.placer->sceneObj = s.sceneObj;
    s.placer->cam = s.camera;
}

void buildMarkersAndTemplates(PlayScreen& s) {
    pl::Engine& e = s.engine;
    // Taps meet this surface; its height above the plane is drawn afresh after each tap.
    pl::GameObject& ray = e.createObject(kRayPlane);
    ray.setTag(kRayPlaneTag);
    auto& box = ray.addComponent<pl::BoxCollider>();
    // Wide and nearly flat: the box reaches 200 units each way from its centre, so taps far from
    // the plane still meet it.
    box.size = {400, 0.2f, 400};
    ray.setPosition({0, -15, 0});
    s.rayPlane = &ray;

    pl::GameObject& kup = e.createObject(kKup);
    // Sits 0.9 above the tap surface's starting height of -15.
    kup.setPosition({0, -14.1f, 0});
    pl::GameObject& kupMarker = e.createObject("KupMarker", &kup);
    drawn(kupMarker, pl::makeSphere(0.5f, 8, 12, pl::Color::white()),
          unlitMaterial("KupMarker", pl::Color(1, 0.4f, 0.7f, 1)));
    // Only the child is hidden; the parent stays active, so it can be moved and followed while
    // nothing is drawn.
    kupMarker.setActive(false);
    s.kup = &kup;

    pl::GameObject& ok = e.createObject(kOk);
    drawn(ok, pl::makeRing(0.8f, 1.3f, 32, pl::Color::white()),
          unlitMaterial("OkMarker", pl::Color(0.3f, 1, 0.5f, 1)));
    ok.setActive(false);
    s.ok = &ok;

    pl::GameObject& jewelSound = e.createObject(kJewelSound);
    quietSource(jewelSound, sharedClip(s, "jewel"));
    s.jewelSound = &jewelSound;

    // Templates live under a hidden holder: their copies are shown where they are made.
    pl::GameObject& holder = e.createObject(kWorldTemplates);
    // Hiding the holder rather than each template leaves the templates' own active flags on, so a
    // copy made under a visible parent appears without further steps.
    holder.setActive(false);
    pl::GameObject& jewel = e.createObject(kJewelTemplate, &holder);
    jewel.setTag(kJewelTag);
    jewel.addComponent<Jewel>();
    // The gem draws with the shared material made in buildPlayWorld, so a change to that material
    // also shows on jewels. Its blue comes from the mesh colours.
    auto& gem = drawn(jewel, pl::makeGem(0.9f, 1.4f, 8, pl::Color(0.35f, 0.95f, 1, 1)), s.material);
    gem.castsContactShadow = true;
    s.jewelTemplate = &jewel;

    pl::GameObject& burst = e.createObject(kShockWaveTemplate, &holder);
    drawn(burst, pl::makeRing(0.5f, 2.5f, 32, pl::Color::white()),
          unlitMaterial("ShockWave", pl::Color(1, 0.95f, 0.5f, 0.7f)));
    s.shockWaveTemplate = &burst;
}

}  // namespace

// Order matters: the camera and shared material come first, then the root object, the plane and
// the templates, each step reading pointers the earlier ones left in the PlayScreen.
void buildPlayWorld(PlayScreen& s) {
    pl::Engine& e = s.engine;
    s.material = std::make_shared<pl::Material>("CreatureBody");

    pl::GameObject& cam = e.createObject(kMainCamera);
    cam.setTag(kMainCameraTag);
    cam.addComponent<pl::Camera>();
    cam.setEulerAngles({kCameraPitch, 0, 0});
    s.camera = &cam;

    pl::GameObject& sun = e.createObject("Directional Light");
    auto& light = sun.addComponent<pl::Light>();
    light.type = pl::Light::Type::Directional;
    light.intensity = 1.1f;
    sun.setEulerAngles({50, -30, 0});

    e.createObject(kCameraBackground);

    buildRootObject(s);
    buildPlane(s);
    buildMarkersAndTemplates(s);
    // These links wait until the end because the placer is made before the jewel template, its
    // sound and the ok marker exist.
    s.placer->prefObj = s.jewelTemplate;
    s.placer->jewelCollectSoundAudio = s.jewelSound->getComponent<pl::AudioSource>();
    s.oy->okObj = s.ok;
}

}  // namespace pellora::play
