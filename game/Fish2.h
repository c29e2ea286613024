#pragma once
// A creature of the play scene: roams in front of the viewer at the placement plane's height,
// walks to a tapped point, collects the jewels it passes, and builds the one animation button
// that steps through its animations.
//
// Movement is a chase: the lead marker `kup` runs toward the current target at four times the
// creature's speed and the creature turns to it and follows. When the creature catches up, a new
// target is drawn in a triangle ahead of the viewer and for one second no other can be drawn; a
// tap sets the target instead. The step (HayvanHareketEttir) has no frame hook of its own: the
// animation states that carry PlayAudioClip call it once per animation update, with their own
// step length, so a creature moves only while such a state plays.
//
// Layout: the object with Fish2 is the creature; its first child carries the Animator.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/ray.h"

namespace pl {
class Animator;
class RectTransform;
}  // namespace pl

namespace pellora {

class Fish2 : public pl::ComponentOf<Fish2> {
    PL_COMPONENT("Fish2");

  public:
    using Obj = pl::Ref<pl::GameObject>;

    pl::Vec3 targettargetvect;           // the current target, toward which kup moves
    Obj selectPlaneObj;                  // the placement plane (its position, scale and placer)
    Obj sceneObj;                        // the play scene's root (PuanManager)
    Obj kup;                             // the lead marker; its first child shows a pending tap
    Obj ok;                              // the marker shown at a tapped target
    Obj cam;                             // the viewing camera: position and yaw span the triangle
    bool durdur = false;                 // true for 1 s after a random target was drawn
    float hassasiyet = 20;               // arrival radius, scene units
    float minheight = 0, maxheight = 0;  // heights above the plane of "rayplane"
    float startheight = 0;               // height at which the creature is placed when opened
    float rmax = 0, rmin = 0;  // distances of the triangle's far corners and its near corner
    Obj prefButton;            // the animation button template; child 1 carries the label
    Obj shockWavePrefObj;      // the burst template shown where a jewel is collected
    pl::Ref<pl::RectTransform> ParentPanel;  // holds the animation button
    std::string stateName_eski;              // parameter of the previous button press
    pl::Ref<pl::Animator> anim;              // the state machine on the first child
    bool RayBool = true;                     // taps set targets
    std::vector<Obj> jewelArr;               // jewels this creature can collect
    int animatorButonIndex = 0;              // parameter whose button is shown (0 counts as 1)

    // The start-up step (after the first drop): KonumlariResetle.
    void onFirstEnabled() override;

    // kup under the camera at -14.1; the target at the plane plus minheight.
    void KonumlariResetle();
    // jewelArr = every shown object tagged "jewel".
    void JewelDiziDoldur();
    // Sets the first of "walk", "swim", "fly" that the state machine declares.
    void OtomatikHayvanHareketiniBaslat();
    // True when `StrArr` holds an element equal to `str`.
    bool DizideStrVarMi(const std::string& str, const std::vector<std::string>& StrArr) const;
    // The movement step: taps, arrival, turn, chase and jewel collection.
    void HayvanHareketEttir(float adim);
    // Sets a tapped target where `inputRay` meets a collider (while RayBool).
    void HandleInput(const pl::Ray& inputRay);
    // A uniform random point in the triangle ahead of the camera at the plane's height; `r` has
    // no effect, `aci` is the half-angle of the far corners in degrees.
    pl::Vec3 UcgeninIcindeNoktaVer(float r, float aci);
    // Destroys `go` after 4 s.
    void PatlamaObjeYoket(pl::GameObject* go);
    // Rebuilds the single animation button under ParentPanel.
    void CreateAnimatorControlButtons();
    // Plays `parameter`'s animation and moves the button on to the next parameter.
    void ButtonClicked(std::string parameter);
    // durdur = false (scheduled 1 s after an arrival).
    void DurdurTrue();

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override;

  private:
    pl::Animator* stateMachine() const;
    void moveRayPlane();
    void collectJewels();
};

}  // namespace pellora
