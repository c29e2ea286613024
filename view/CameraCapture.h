#pragma once
// Renders one camera off-screen and saves numbered PNG files with alpha ("0.png", "1.png", ...)
// in "Photo" under the persistent data folder, which it creates when missing. The numbering
// starts from 0 whenever the object is created.

#include "platform/core/component.h"

namespace pl {
class Camera;
}

namespace pellora {

class CameraCapture : public pl::ComponentOf<CameraCapture> {
    PL_COMPONENT("CameraCapture");

  public:
    int fileCounter = 0;         // the number of the next file; not kept between runs
    pl::Ref<pl::Camera> Camera;  // rendered into its own off-screen target

    // The button: Capture().
    void TakePhoto();
    // Renders the camera once and saves the next numbered file.
    void Capture();

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override { remap(Camera); }
};

}  // namespace pellora
