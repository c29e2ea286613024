#include "view/TakePhoto.h"

#include <algorithm>
#include <optional>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/threads.h"
#include "platform/device/folders.h"
#include "platform/render/render_system.h"
#include "platform/sdk/share_sheet.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "view/photo_files.h"
#include "view/photo_folders.h"

namespace pellora {

namespace {
constexpr const char* kSharedFileName = "shared img.png";
constexpr const char* kSimulatedBanner = "TestAdBannerCanvas";
}  // namespace

void TakePhoto::onFirstEnabled() {
    bant = engine().findWithTag("bannerCanvas");
    // A run killed while writing its photo leaves the temporary file behind.
    if (const auto* folders = engine().services().find<pl::Folders>())
        removeStalePhotoTemporaries(engine(), folders->cache, kSharedFileName);
}

void TakePhoto::hide(const Obj& o) {
    if (!o || !o->activeSelf()) return;
    o->setActive(false);
    if (std::find(hidden_.begin(), hidden_.end(), o) == hidden_.end()) hidden_.push_back(o);
}

void TakePhoto::setButtonFace(bool on) {
    if (!takephotobtn) return;
    auto* image = takephotobtn->getComponent<pl::Image>();
    pl::GameObject* first = takephotobtn->child(0);
    auto* text = first ? first->getComponent<pl::Text>() : nullptr;
    if (!on) {
        if (faceOff_) return;  // a second press while dark: keep what the first one saw
        imageWasOn_ = image && image->enabled();
        textWasOn_ = text && text->enabled();
        if (image) image->setEnabled(false);
        if (text) text->setEnabled(false);
        faceOff_ = true;
        return;
    }
    if (!faceOff_) return;
    if (image && imageWasOn_) image->setEnabled(true);
    if (text && textWasOn_) text->setEnabled(true);
    faceOff_ = false;
}

void TakePhoto::TakePhotoFunc() {
    // 1. The shutter.
    if (audiophototake)
        if (auto* shutter = audiophototake->getComponent<pl::AudioSource>()) shutter->play();
    // 2. The slider, then the back control.
    hide(slider);
    hide(back);
    // 3. The button's own face.
    setButtonFace(false);
    // 4. The banner and the controls.
    for (const Obj* o : {&bant, &joystick, &buyutobj, &kucultobj, &altAcilirPanel, &puanPanelObj})
        hide(*o);
    hide(Obj(engine().findAny(kSimulatedBanner)));
    pending_ = true;
    // 5. Back in a second.
    invoke("Actived", 1);
    // 6. The capture, at the end of this frame (of the next without threads).
    startRoutine(TakeScreenshotAndShare());
}

void TakePhoto::Actived() {
    // Shown again in the order of the press: slider, back, banner, then the controls.
    for (const Obj* o : {&slider, &back, &bant}) {
        auto it = std::find(hidden_.begin(), hidden_.end(), *o);
        if (it == hidden_.end()) continue;
        if (*it) (*it)->setActive(true);
        hidden_.erase(it);
    }
    setButtonFace(true);
    for (const Obj& o : hidden_)
        if (o) o->setActive(true);
    hidden_.clear();
    pending_ = false;
}

pl::Routine TakePhoto::TakeScreenshotAndShare() {
    // 1. The frame is drawn without the controls. Without threads (the browser) the work is
    // spread: this frame has done the press's, the next keeps the camera's picture for the
    // read (the browser copies it meanwhile), and the one after reads.
    pl::Engine& e = engine();
    auto* render = &e.services().get<pl::RenderSystem>();
    if constexpr (!pl::kThreadsAvailable) {
        co_await pl::next_frame();
        render->renderer().prepareFrameRead();
        co_await pl::next_frame();
    }
    co_await pl::end_of_frame();

    const auto* folders = &e.services().get<pl::Folders>();
    // 2. The whole screen. The frame is read as the GPU keeps it, without waiting for the GPU
    // (the picture may come a frame or two later); the writer makes it 24-bit RGB with its rows
    // top down, so the main thread does nothing but start the read.
    const int w = e.screen().width, h = e.screen().height;
    const bool whole =
        render->renderer().frameWidth() == w && render->renderer().frameHeight() == h;
    std::unique_ptr<pl::PixelRead> read;
    if (whole) read = render->renderer().startFrameRead();
    pl::Engine* engine = &e;
    const std::string path = folders->cache + "/" + kSharedFileName;
    auto share = [engine, path](bool ok) {
        if (!ok) return;  // logged by writePhoto; there is nothing to share
        auto* sheet = engine->services().find<pl::ShareSheet>();
        if (!sheet) {
            engine->log().write("view: no share sheet; the photo stays in " + path);
            return;
        }
        pl::Log* log = &engine->log();
        pl::ShareRequest(*sheet)
            .addFile(path)
            .setSubject("Subject goes here")
            .setText("Pellora 3D")
            .setCallback([log](pl::ShareResult result, const std::string& app) {
                log->write("Share result: " + std::string(pl::shareResultName(result)) +
                           ", selected app: " + app);
            })
            .share();
    };
    // 3. Saved in the cache folder, replacing the last photo; 4. then shared.
    if (!whole) {  // a frame of another size than the screen: the screen's rectangle, as asked
        writePhoto(e, render->renderer().readPixels(0, 0, w, h, pl::PixelFormat::RGB), path,
                   std::move(share));
        co_return;
    }
    std::optional<pl::Picture> shot;
    while (!(shot = read->take())) {
        if (!read->underWay()) {  // the renderer went with a lost context
            e.log().write("view: the photo's read-back was lost with the screen; no photo");
            co_return;
        }
        co_await pl::next_frame();
    }
    writeScreenPhoto(e, std::move(*shot), path, std::move(share));
}

const pl::OperationTable& TakePhoto::operations() const {
    static const pl::OperationTable table{
        pl::op("TakePhotoFunc", &TakePhoto::TakePhotoFunc),
        pl::op("Actived", &TakePhoto::Actived),
        {"TakeScreenshotAndShare", pl::ParamType::None,
         [](pl::Component& c, const pl::Value&) {
             auto& self = static_cast<TakePhoto&>(c);
             self.startRoutine(self.TakeScreenshotAndShare());
         }},
    };
    return table;
}

void TakePhoto::remapRefs(const pl::RefRemap& remap) {
    for (Obj* o : {&back, &slider, &takephotobtn, &bant, &audiophototake, &joystick, &buyutobj,
                   &kucultobj, &altAcilirPanel, &puanPanelObj})
        remap(*o);
    for (Obj& o : hidden_)
        remap(o);
}

}  // namespace pellora
