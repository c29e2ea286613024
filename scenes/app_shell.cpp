// The application shell of the first scene: the application object with its four components,
// the main canvas with the banner band and the content area, and (in the files beside this one)
// the loading canvas, the first-opening screen, the banner canvas, the in-house interstitial
// and the music with its sound button.

#include <algorithm>
#include <cmath>
#include "ads/AdmobManager.h"
#include "ads/ChartboostManager.h"
#include "ads/QuelvoAdManager.h"
#include "app/AppManager.h"

#include "platform/core/settings.h"
#include "platform/sdk/admob_sdk.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_objects.h"
#include "scenes/sample_scene.h"

namespace pellora {

namespace shell {
// Defined beside this file.
void buildLaunchScreens(pl::Engine& engine, AppManager& app);
void buildAdCanvases(pl::Engine& engine, AppManager& app);
void buildMusic(pl::Engine& engine, pl::GameObject& bodyPanel);
void buildParentalGate(pl::Engine& engine);
}  // namespace shell

namespace {

// The band's height in canvas units before a banner lays it out: what the adaptive banner of
// this screen will need (at least 110 pixels), plus 2 % of the canvas.
float initialBandHeight(pl::Engine& e, const pl::Canvas& canvas) {
    float bannerPx = 110;
    if (const pl::MobileAds* ads = e.services().find<pl::MobileAds>()) {
        const pl::AdSize size =
            ads->currentOrientationAnchoredAdaptiveBannerSize(pl::AdSize::kFullWidth);
        bannerPx = std::max(bannerPx, std::round(size.heightDp * e.screen().dpi / 160.0f));
    }
    const float screenH = static_cast<float>(std::max(1, e.screen().height));
    return canvas.size().y * (bannerPx / screenH + 0.02f);
}

AppManager& buildApplicationObject(pl::Engine& e) {
    pl::GameObject& o = e.createObject("AppObject");
    o.setTag("appObj");
    AppManager& app = o.addComponent<AppManager>();
    AdmobManager& admob = o.addComponent<AdmobManager>();
    o.addComponent<ChartboostManager>();
    o.addComponent<QuelvoAdManager>();

    const pl::Settings fallback;
    const pl::Settings* found = e.services().find<pl::Settings>();
    const pl::Settings& s = found ? *found : fallback;
    app.reklamFirmalariBanner = s.getList("reklamFirmalariBanner", {"admob", "qv"});
    app.reklamFirmalariGecis = s.getList("reklamFirmalariGecis", {"admob", "chart", "qv"});
    app.reklamFirmalariOdullu = s.getList("reklamFirmalariOdullu", {"admob", "chart"});
    app.reklamsayisi = s.getInt("reklamsayisi", 0);
    admob.appOpenId = s.getString("admobAppOpenId");
    admob.bannerId = s.getString("admobBannerId");
    admob.interstitialId = s.getString("admobInterstitialId");
    admob.rewardedId = s.getString("admobRewardedId");
    admob.testDeviceIds = s.getList("testDevices");
    return app;
}

// "anaCanvas" with the banner band "bantPanel" at the top and the content area "bodyPanel".
void buildMainCanvas(pl::Engine& e, AppManager& app) {
    pl::Canvas& canvas = pl::createCanvas(e, "anaCanvas");
    canvas.scaleMode = pl::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1080, 2340};
    canvas.matchWidthOrHeight = 0.5f;
    pl::GameObject& root = canvas.gameObject();
    root.setTag("anaCanvas");
    const float kBandHeight = initialBandHeight(e, canvas);

    pl::RectTransform& band = pl::createUiObject(e, "bantPanel", root);
    band.gameObject().setTag("bantPanel");
    band.setAnchors({0, 1}, {1, 1});
    band.setPivot({0.5f, 1});
    band.setAnchoredPosition({0, 0});
    band.setSizeDelta({0, kBandHeight});

    pl::RectTransform& body = pl::createUiObject(e, "bodyPanel", root);
    body.gameObject().setTag("bodyPanel");
    body.setAnchors({0, 0}, {1, 1});
    body.setSizeDelta({0, 0});
    body.setAnchoredPosition({0, 0});
    body.setOffsetMax({0, -kBandHeight});

    app.anacanvas = root.ref();
    app.bantPanel = band.gameObject().ref();
    app.bodypanel = body.gameObject().ref();
    shell::buildMusic(e, body.gameObject());
}

}  // namespace

void buildAppShell(pl::Engine& engine) {
    AppManager& app = buildApplicationObject(engine);
    buildMainCanvas(engine, app);
    shell::buildAdCanvases(engine, app);
    shell::buildLaunchScreens(engine, app);
    shell::buildParentalGate(engine);
}

}  // namespace pellora
