// The photo button of the play screen (TakePhoto, with its shutter sound) and the off-screen
// capture camera whose numbered pictures the same button saves (CameraCapture).

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "content/generator/creature_factory.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/render_target.h"
#include "platform/ui/button.h"
#include "scenes/play_screen_names.h"
#include "scenes/play_widgets.h"
#include "view/CameraCapture.h"
#include "view/TakePhoto.h"

namespace pellora::view_scene {

namespace {

using namespace play;

// A camera shutter: two short clicks of filtered noise, the second a little softer. Used when
// the creature generator's shared shutter sound is not there.
pl::AudioClipPtr drawnShutter() {
    constexpr int kRate = 22050;
    std::vector<float> samples(static_cast<std::size_t>(kRate * 0.16f));
    std::uint32_t seed = 0x5eed1234u;
    float low = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        low += 0.35f * (noise - low);  // a gentle low-pass, less hiss
        const float t = static_cast<float>(i) / kRate;
        const float first = std::exp(-t * 90.0f);
        const float second = t > 0.07f ? 0.7f * std::exp(-(t - 0.07f) * 70.0f) : 0.0f;
        samples[i] = 0.8f * low * (first + second);
    }
    return pl::AudioClip::fromSamples("shutter", std::move(samples), 1, kRate);
}

// The generator's shutter when the play screen installed it, else our own.
pl::AudioClipPtr shutterClip(pl::Engine& e) {
    if (CreatureFactory* factory = CreatureFactory::find(e))
        if (pl::AudioClipPtr clip = factory->sharedSound("shutter")) return clip;
    return drawnShutter();
}

pl::GameObject* find(pl::Engine& e, const char* name) {
    return e.findAny(name);
}

}  // namespace

void buildPhoto(pl::Engine& e, pl::GameObject& camera, pl::GameObject& controls) {
    pl::GameObject* photoObj = e.findAny(kTakePhotoButton);
    if (!photoObj)
        photoObj = &uiButton(e, kTakePhotoButton, controls, at(0.5f, 1, {0, -90}, {150, 120}),
                             "Photo", colors::kButtonAlt)
                        .gameObject();
    pl::GameObject& shutterObj = e.createObject("PhotoShutter");
    auto& shutter = shutterObj.addComponent<pl::AudioSource>();
    shutter.setPlayOnAwake(false);
    shutter.setClip(shutterClip(e));

    auto& photo = photoObj->addComponent<TakePhoto>();
    photo.back = find(e, kGeriButton);
    photo.slider = find(e, kHeightSlider);
    photo.takephotobtn = photoObj;
    photo.audiophototake = &shutterObj;
    photo.joystick = find(e, kJoystick);
    photo.buyutobj = find(e, kBuyutButton);
    photo.kucultobj = find(e, kKucultButton);
    photo.altAcilirPanel = find(e, kAltAcilirPanel);
    photo.puanPanelObj = find(e, kCoinBar);  // the points bar the play screen shows

    // The off-screen camera sees what the view camera sees, without the room behind: a cut-out
    // of the creature with alpha, at half the screen's size. It draws only when asked.
    pl::GameObject& captureObj = e.createObject("CaptureCamera", &camera);
    auto& captureCam = captureObj.addComponent<pl::Camera>();
    captureCam.background = pl::Color::clear();
    captureCam.targetTexture = std::make_shared<pl::RenderTarget>(
        std::max(1, e.screen().width / 2), std::max(1, e.screen().height / 2), true);
    captureCam.setEnabled(false);
    captureObj.addComponent<CameraCapture>().Camera = &captureCam;

    if (auto* button = photoObj->getComponent<pl::Button>()) {
        bindClick(*button, *photoObj, "TakePhoto.TakePhotoFunc");
        bindClick(*button, captureObj, "CameraCapture.TakePhoto");
    }
}

}  // namespace pellora::view_scene
