#pragma once
// Renders one camera off-screen and saves numbered PNG files with alpha ("0.png", "1.png", ...)
// in "Photo" under the persistent data folder, which it creates when missing. The numbering goes
// on from the highest number the folder already holds, so the pictures of earlier runs are
// kept; temporary files a killed run left there are removed at start.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace pl {
class Camera;
class PixelRead;
}  // namespace pl

namespace pellora {

class CameraCapture : public pl::ComponentOf<CameraCapture> {
    PL_COMPONENT("CameraCapture");

  public:
    int fileCounter = 0;         // the number of the next file (at least the folder's next)
    pl::Ref<pl::Camera> Camera;  // rendered into its own off-screen target

    // Sweeps the stale temporary files of the folder.
    void onFirstEnabled() override;
    // The button: Capture().
    void TakePhoto();
    // Renders the camera once and saves the next numbered file.
    void Capture();

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override { remap(Camera); }

  private:
    std::string folder() const;
    // Writes the picture at `path` once the read has it.
    pl::Routine Save(std::unique_ptr<pl::PixelRead> read, bool alpha, std::string path);
    bool numbered_ = false;  // fileCounter has been set past the folder's pictures
};

}  // namespace pellora
