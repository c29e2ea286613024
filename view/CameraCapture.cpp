/*
 * Turns a button press into a numbered picture on disk over several frames. Capture starts the
 * camera's read-back and settles the file's number and path at once, then hands both to the Save
 * routine. Save polls the read once a frame and passes the finished picture to the photo
 * functions. Captures may overlap, because each routine owns its read and its path.
 */
#include "view/CameraCapture.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/device/files.h"
#include "platform/device/folders.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/render_target.h"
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
    // 1-2. The camera drawn into its target now, read back without waiting for the GPU (with
    // alpha when the target has it); the renderer keeps the current target as it was.
    std::unique_ptr<pl::PixelRead> read = render->renderer().startCameraRead(*Camera);
    // Noted now, because Save finishes in a later frame, when the camera may have another target.
    const bool alpha = Camera->targetTexture && Camera->targetTexture->hasAlpha();

    // 3-4. Encoded and written as the next numbered file of the "Photo" folder.
    const std::string folder = folders->data + "/Photo/";
    std::string error;
    if (!pl::ensureFolder(folder, &error)) {
        log("view: cannot make " + folder + ": " + error);
        return;
    }
    // The folder is scanned for the first capture only; later ones count in memory, as earlier
    // pictures may not be written yet. A counter preset to 20 stays 20 when the folder's next
    // number is 8, and 0 becomes 8.
    if (!numbered_) {
        fileCounter = std::max(fileCounter, nextPhotoNumber(folder));
        numbered_ = true;
    }
    // The largest int is refused because the increment below would overflow.
    if (fileCounter == std::numeric_limits<int>::max()) {
        log("view: no number left for a photo in " + folder + "; nothing saved");
        return;
    }
    startRoutine(Save(std::move(read), alpha, folder + std::to_string(fileCounter) + ".png"));
    fileCounter += 1;
}

// Parameters are taken by value so that they live in the routine's frame after Capture has
// returned.
pl::Routine CameraCapture::Save(std::unique_ptr<pl::PixelRead> read, bool alpha, std::string path) {
    std::optional<pl::Picture> shot;
    while (!(shot = read->take())) {
        // An empty take() means either not ready or lost; underWay() tells them apart, so a lost
        // read ends the routine instead of polling forever.
        if (!read->underWay()) {  // the renderer went with a lost context
            log("view: the capture's read-back was lost with the screen; " + path +
                " is not saved");
            co_return;
        }
        co_await pl::next_frame();
    }
    if (read->rowsBottomUp())
        writeScreenPhoto(engine(), std::move(*shot), path, nullptr, alpha);
    else
        writePhoto(engine(), std::move(*shot), path, nullptr);
}

const pl::OperationTable& CameraCapture::operations() const {
    static const pl::OperationTable table{pl::op("TakePhoto", &CameraCapture::TakePhoto),
                                          pl::op("Capture", &CameraCapture::Capture)};
    return table;
}

}  // namespace pellora
