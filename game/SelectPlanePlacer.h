#pragma once
// The placement plane, the object tagged "selectPlane": the spine of the play scene.
//
// Every frame the plane lies on an imagined floor `heightphone` below the phone, where the
// camera's line of sight meets it (never further than 40 units), turned to face the viewer and
// shifted by the joystick. Dropping the creature (BirakObje) freezes the gaze point so the
// creature can roam on the plane; going back (GeriButon) hides every creature and lets the plane
// follow the gaze again. The plane owns the list of creatures, keeps one of them active, scatters
// jewels when one is opened and serves the animal and fish grid buttons: a locked creature shows
// the unlock panel with its price, an unlocked one opens after an interstitial request.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace pl {
class AudioSource;
}

namespace pellora {

class Fish2;
class OyunYoneticisi;

class SelectPlanePlacer : public pl::ComponentOf<SelectPlanePlacer> {
    PL_COMPONENT("SelectPlanePlacer");

  public:
    using Obj = pl::Ref<pl::GameObject>;

    Obj cam;                   // the viewing camera; its Euler angles and position drive the plane
    Obj slider;                // the height slider; its value x 30 is the phone's height
    Obj joystickobj;           // carries the VirtualJoystick read every frame
    std::vector<Obj> animals;  // every creature: 48 fish, then the other animals
    bool birak = false;        // dropped: the plane no longer follows the gaze
    bool jewelMagnet = false;  // jewels near the active creature fly to it
    float heightphone = 0;     // phone height above the floor, scene units
    float dis_x = 0, dis_y = 0, dis_z = 0;  // the base position before the joystick offset
    float r = 0;                            // horizontal distance camera to base, 0..40
    float hor = 0, ver = 0;  // joystick offsets along world x and z since the last reset
    int aktifhayvan = 0;     // index in animals of the active creature
    Obj acilirAltPanel;      // holds the creature's animation button
    Obj sceneObj;            // the play scene's root (OyunYoneticisi)
    Obj prefObj;             // the jewel template (copies tagged "jewel")
    pl::Ref<pl::AudioSource> jewelCollectSoundAudio;  // played when a jewel is collected
    int animalButonIndex = 0;                         // animal grid position last pressed
    pl::Ref<OyunYoneticisi> OY;                       // looked up at start on sceneObj
    int aPublic = 0;                                  // the creature InvokeHayvanAc shows

    // Start-up geometry: OY, heightphone, r and the base point (no position written).
    void onFirstEnabled() override;
    // The plane follows the gaze (unless dropped), the height and the joystick.
    void onFrame() override;

    // An animal grid button: index = 48 + button position.
    void HayvanAc(int index);
    // A fish grid button: index = button position.
    void BalikAc(int index);
    // Leaves the animal panel and opens creature `index`.
    void HayvanlarPaneldenGamePaneleGec(int index);
    // Leaves the fish panel and opens creature `index`.
    void BaliklarPaneldenGamePaneleGec(int index);
    // Makes creature `a` the active one: all hidden, `a` placed, jewels scattered.
    void HayvaniAktifEt(int a);
    // Shows creature aPublic and builds its animation button (scheduled by HayvaniAktifEt).
    void InvokeHayvanAc();
    // Scatters 5 to 9 jewels in front of the viewer; the argument has no effect.
    void RandomJewelCreate(int aktifHayvan);
    // Freezes the plane, enables the creature's movement and resets its target.
    void BirakObje();
    // Unfreezes the plane, hides all creatures, removes the animation buttons.
    void GeriButon();
    // The plane returns to the gaze point.
    void OrijinSifirla();
    void JewelMagnetAc();
    void JewelMagnetKapat();
    // Allows / blocks tap-to-move of the active creature.
    void RayiAc();
    void RayiKapat();
    // Turns every bool parameter of the active creature off, then `parameter` on.
    void AnimParameterTrue(std::string parameter);
    // Turns `parameter` off on the active creature.
    void AnimParameterFalse(std::string parameter);

    // The world position of the active creature (entry aktifhayvan of animals) for this frame's
    // per-frame step, read once per frame and index (every jewel asks it; nothing moves the
    // creature between their steps). False when aktifhayvan names no creature.
    bool aktifHayvanKonumu(pl::Vec3& out) const;
    // True while finger `fingerId` is a touch that began on a control of the user interface:
    // such a touch never sends the creature, not even when it is lifted or slides off the
    // control (the ray switch is on again by then).
    bool touchBeganOnControl(int fingerId) const;

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override;

  private:
    struct PositionCache {
        std::int64_t frame = -1;
        int creature = -1;
        bool found = false;
        pl::Vec3 position;
    };
    mutable PositionCache activeAt_;
    std::vector<int> controlFingers_;  // fingers down that began on a control
    // Forgets the fingers lifted in an earlier frame and notes those that begin on a control.
    void trackControlTouches();
    // r and the base point from the camera's pitch, yaw and position.
    void computeGazePoint();
    float sliderValue() const;
    // The creature at `index` with its Fish2, or null (logged, naming `who`) when `index` lies
    // outside animals.
    Fish2* creature(int index, const char* who) const;
    // The grid button at `position`, or null (logged) when the grid has no such child.
    pl::GameObject* gridButton(const Obj& grid, int position, const char* who) const;
    // The shared part of HayvanAc and BalikAc once the button is known.
    void openOrShowUnlock(pl::GameObject& button, const Obj& unlockPanel, const Obj& unlockAdBtn,
                          const Obj& priceTxt, bool animal, int index);
    void leavePanelAndOpen(const Obj& panel, int index, const char* who);
};

}  // namespace pellora
