#pragma once
// The photo button: a shutter sound, the on-screen controls and the banner hidden for a
// second, the screen captured at the end of that frame into "shared img.png" in the temporary
// cache folder (24-bit RGB, the screen's size), and the picture handed to the share sheet.
// One second after the press the controls come back: exactly those the press hid, so a
// control the game had hidden stays hidden. A simulated ad network's banner is a canvas of the
// app, unlike a phone's native banner, so it is hidden and shown with the banner canvas.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace pellora {

class TakePhoto : public pl::ComponentOf<TakePhoto> {
    PL_COMPONENT("TakePhoto");

  public:
    using Obj = pl::Ref<pl::GameObject>;

    Obj back;            // the back control
    Obj slider;          // the play screen's slider
    Obj takephotobtn;    // the photo button: its image and its first child's text go dark
    Obj bant;            // the banner canvas, found at start-up (tag "bannerCanvas")
    Obj audiophototake;  // carries the shutter sound's audio source
    Obj joystick;
    Obj buyutobj;        // the enlarge button
    Obj kucultobj;       // the shrink button
    Obj altAcilirPanel;  // the bottom pop-up panel
    Obj puanPanelObj;    // the points panel

    // Finds the banner canvas.
    void onFirstEnabled() override;
    // The photo button: hides the controls, brings them back after 1 s, captures and shares.
    void TakePhotoFunc();
    // Brings the controls back.
    void Actived();
    // From the press until the controls are back.
    bool photoPending() const { return pending_; }
    // Waits for the end of the frame, captures the screen, saves it and shares it.
    pl::Routine TakeScreenshotAndShare();

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override;

  private:
    void hide(const Obj& o);
    void setButtonFace(bool on);

    std::vector<Obj> hidden_;  // hidden by a press, shown again by Actived
    bool faceOff_ = false;     // the button's image and text were switched off by a press
    bool pending_ = false;     // pressed, the controls not back yet
    bool imageWasOn_ = false, textWasOn_ = false;
};

}  // namespace pellora
