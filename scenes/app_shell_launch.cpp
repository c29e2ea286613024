// The launch screens of the first scene: the opening loading canvas (over everything while the
// launch ad is asked for) and the first-opening screen with its start button.

#include "app/AcilisLoadingCanvas.h"
#include "app/AppManager.h"
#include "app/IlkAcilis.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_objects.h"
#include "scenes/play_widgets.h"

namespace pellora::shell {

namespace {

pl::Canvas& screenCanvas(pl::Engine& e, const std::string& name, int order) {
    pl::Canvas& c = pl::createCanvas(e, name);
    c.scaleMode = pl::Canvas::ScaleMode::ScaleWithScreenSize;
    c.referenceResolution = {1080, 2340};
    c.matchWidthOrHeight = 0.5f;
    c.sortingOrder = order;
    return c;
}

}  // namespace

void buildLaunchScreens(pl::Engine& e, AppManager& app) {
    using namespace play;

    // The first-opening screen: a loading text, then the start button.
    pl::Canvas& first = screenCanvas(e, "IlkAcilis", 900);
    pl::GameObject& firstRoot = first.gameObject();
    uiImage(e, "IlkAcilisBackground", firstRoot, fill(), pl::Color(0.36f, 0.78f, 0.98f, 1));
    // Dark letters: white ones barely stand out from the light sky.
    uiText(e, "IlkAcilisTitle", firstRoot, "Pellora 3D", 120, at(0.5f, 0.7f, {}, {1000, 200}))
        .color = colors::kDarkText;
    pl::Text& loading =
        uiText(e, "LoadingText", firstRoot, "Loading...", 64, at(0.5f, 0.4f, {}, {900, 120}));
    loading.color = colors::kDarkText;
    pl::Button& start = uiButton(e, "StartButton", firstRoot, at(0.5f, 0.4f, {}, {600, 180}),
                                 "Start", colors::kButton);
    start.gameObject().setActive(false);
    IlkAcilis& ilk = firstRoot.addComponent<IlkAcilis>();
    ilk.startbtn = start.gameObject().ref();
    ilk.loadintxt = loading.gameObject().ref();
    bindClick(start, firstRoot, "IlkAcilis.YenidenBaslat");

    // The opening loading canvas, above the first-opening screen.
    pl::Canvas& loadingCanvas = screenCanvas(e, "AcilisLoadingCanvas", 1000);
    pl::GameObject& lc = loadingCanvas.gameObject();
    uiImage(e, "AcilisBackground", lc, fill(), pl::Color(0.99f, 0.83f, 0.3f, 1));
    uiText(e, "AcilisText", lc, "Pellora 3D", 120, at(0.5f, 0.55f, {}, {1000, 200})).color =
        colors::kDarkText;
    uiText(e, "AcilisHint", lc, "Getting the animals ready...", 52,
           at(0.5f, 0.42f, {}, {1000, 120}))
        .color = colors::kDarkText;
    lc.addComponent<AcilisLoadingCanvas>();
    app.acilisLoadingCanvas = lc.ref();
}

}  // namespace pellora::shell
