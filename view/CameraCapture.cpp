#include "view/CameraCapture.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/engine.h"
#include "platform/device/files.h"
#include "platform/device/folders.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "view/photo_files.h"
#include "view/photo_folders.h"

namespace pellora {

std::string CameraCapture::folder() const {
    const auto* folders = engine().services().find<pl::Folders>();
    return folders ? folders->data + "/Photo/" : std::string();
}

void CameraCapture::onFirstEnabled() {
    if (const std::string f = folder(); !f.empty()) removeStalePhotoTemporaries(engine(), f, "");
}

void CameraCapture::TakePhoto() {
    Capture();
}

void CameraCapture::Capture() {
    auto* render = engine().services().find<pl::RenderSystem>();
    const auto* folders = engine().services().find<pl::Folders>();
    if (!Camera || !render || !folders) {
        log("view: no camera, renderer or folders; nothing captured");
        return;
    }
    // 1-2. The camera drawn into its target, read back (with alpha when the target has it);
    // the renderer keeps the current target as it was.
    pl::Picture shot = render->renderer().renderCameraToTarget(*Camera);

    // 3-4. Encoded and written as the next numbered file of the "Photo" folder.
    const std::string folder = folders->data + "/Photo/";
    std::string error;
    if (!pl::ensureFolder(folder, &error)) {
        log("view: cannot make " + folder + ": " + error);
        return;
    }
    if (!numbered_) {
        fileCounter = std::max(fileCounter, nextPhotoNumber(folder));
        numbered_ = true;
    }
    if (fileCounter == std::numeric_limits<int>::max()) {
        log("view: no number left for a photo in " + folder + "; nothing saved");
        return;
    }
    writePhoto(engine(), std::move(shot), folder + std::to_string(fileCounter) + ".png", nullptr);
    fileCounter += 1;
}

const pl::OperationTable& CameraCapture::operations() const {
    static const pl::OperationTable table{pl::op("TakePhoto", &CameraCapture::TakePhoto),
                                          pl::op("Capture", &CameraCapture::Capture)};
    return table;
}

}  // namespace pellora
