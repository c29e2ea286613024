// The ad canvases of the first scene: the banner canvas (tag "bannerCanvas", kept across loads;
// the in-house banner picture is its first child's first child's first child) and the hidden
// in-house interstitial "AdsCanvas" with its picture and controls.

#include "ads/QuelvoAdManager.h"
#include "ads/QuelvoEventListener.h"
#include "ads/QuelvoGecisImage.h"
#include "app/AppManager.h"
#include "app/BannerCanvas.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_objects.h"
#include "scenes/play_widgets.h"

namespace pellora::shell {

void buildAdCanvases(pl::Engine& e, AppManager& app) {
    using namespace play;
    pl::GameObject& appObj = app.gameObject();

    // Banner canvas > "BannerArea" > "BannerFrame" > "QuelvoBanner" (the picture).
    pl::Canvas& bc = pl::createCanvas(e, "BannerCanvas");
    bc.scaleMode = pl::Canvas::ScaleMode::ScaleWithScreenSize;
    bc.referenceResolution = {1080, 2340};
    bc.matchWidthOrHeight = 0.5f;
    bc.sortingOrder = 500;
    pl::GameObject& banner = bc.gameObject();
    banner.setTag("bannerCanvas");
    pl::RectTransform& area =
        uiBox(e, "BannerArea", banner, {{0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 160}});
    pl::RectTransform& frame = uiBox(e, "BannerFrame", area.gameObject(), fill());
    pl::RectTransform& picture = pl::createUiObject(e, "QuelvoBanner", frame.gameObject());
    picture.setAnchors({0, 0}, {1, 1});
    picture.setSizeDelta({0, 0});
    picture.gameObject().addComponent<pl::RawImage>();
    pl::Button& open = picture.gameObject().addComponent<pl::Button>();
    bindClick(open, appObj, "QuelvoAdManager.OpenBannerUrl");
    QuelvoEventListener& listener = picture.gameObject().addComponent<QuelvoEventListener>();
    listener.quelvoM = appObj.getComponent<QuelvoAdManager>();
    picture.gameObject().setActive(false);
    banner.addComponent<BannerCanvas>();
    app.bannerAdsImgObj = picture.gameObject().ref();

    // "AdsCanvas" > "AdsBackground" > "AdsPicture" (raw image, fitted to the screen) with the
    // close control and the link control as its two children. One canvas unit is one pixel and
    // every rectangle is anchored at a point, so the fitted sizes are screen pixels.
    pl::Canvas& ac = pl::createCanvas(e, "AdsCanvas");
    ac.sortingOrder = 950;  // over the first-opening screen, under the loading canvas
    pl::GameObject& ads = ac.gameObject();
    pl::Image& back =
        uiImage(e, "AdsBackground", ads, fill(), pl::Color(0.05f, 0.05f, 0.12f, 0.92f));
    pl::RectTransform& pic =
        uiBox(e, "AdsPicture", back.gameObject(), at(0.5f, 0.5f, {}, {1080, 1920}));
    pic.gameObject().addComponent<pl::RawImage>();
    pic.gameObject().addComponent<QuelvoGecisImage>();
    pl::Button& close =
        uiButton(e, "AdsClose", pic.gameObject(), {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {108, 108}},
                 "X", pl::Color(0, 0, 0, 0.6f));
    pl::Button& link =
        uiButton(e, "AdsOpen", pic.gameObject(),
                 {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {108, 54}}, "Get", colors::kButton);
    // Bound to the scene's facade once it exists (finishAppShell); until then straight to the
    // in-house component.
    bindClick(close, appObj, "QuelvoAdManager.CloseInterstitial");
    bindClick(link, appObj, "QuelvoAdManager.OpenGecisUrl");
    ads.setActive(false);
}

}  // namespace pellora::shell
