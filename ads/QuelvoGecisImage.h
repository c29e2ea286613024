#pragma once
// Keeps the in-house interstitial picture as large as the screen allows without distortion: it
// fills the width (bands above and below) on screens narrower than the picture and the height
// (bands at the sides) on wider ones, and sizes its two child controls with the screen. Runs
// every frame while the interstitial is shown; sizes are screen pixels.

#include "platform/core/component.h"

namespace pellora {

class QuelvoGecisImage : public pl::ComponentOf<QuelvoGecisImage> {
    PL_COMPONENT("QuelvoGecisImage");

  public:
    float reklamCozunurlukOran = 0.5625f;  // width / height of the interstitial pictures

    void onFrame() override;
};

}  // namespace pellora
