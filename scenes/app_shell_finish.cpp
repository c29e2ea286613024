// What the app shell adds once the play screen is in place: the wait panel as the last child
// of "bodyPanel", the in-house interstitial's controls bound to the scene's facade, and the
// application object's layout references pointed at this scene's panels.

#include "ads/AdsManager.h"
#include "app/AppManager.h"
#include "app/WaitPanel.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/play_widgets.h"
#include "scenes/sample_scene.h"

namespace pellora {

namespace {

// The button at `path` below "AdsCanvas" now calls `operation` on the facade.
void rebind(pl::GameObject& ads, const char* path, pl::GameObject& facade, const char* operation) {
    pl::GameObject* o = ads.findChild(path);
    pl::Button* b = o ? o->getComponent<pl::Button>() : nullptr;
    if (!b) return;
    b->onClick.bindings.clear();
    play::bindClick(*b, facade, operation);
}

}  // namespace

void finishAppShell(pl::Engine& engine) {
    using namespace play;
    pl::GameObject* body = engine.findAny("bodyPanel");
    if (body) {
        // The sound button over the play screen's panels, the wait panel over everything.
        if (pl::GameObject* sound = engine.findAny("pausebutton"); sound && sound->parent() == body)
            sound->setAsLastSibling();
        if (pl::GameObject* music = engine.findAny("MusicPanel"); music && music->parent() == body)
            music->setAsLastSibling();
        pl::Image& panel = uiImage(engine, "WaitPanel", *body, fill(), pl::Color(0, 0, 0, 0.55f));
        uiText(engine, "WaitText", panel.gameObject(), "Please wait...", 64);
        panel.gameObject().addComponent<WaitPanel>();
        panel.gameObject().setAsLastSibling();
    }

    // The scene's facade: the play screen puts one on "sceneObj"; without a play screen the
    // shell brings its own.
    pl::GameObject* scene = engine.findWithTag("sceneObj");
    if (!scene) {
        scene = &engine.createObject("ShellSceneObj");
        scene->setTag("sceneObj");
    }
    if (!scene->getComponent<AdsManager>()) scene->addComponent<AdsManager>();
    if (pl::GameObject* ads = engine.findAny("AdsCanvas")) {
        rebind(*ads, "AdsBackground/AdsPicture/AdsClose", *scene, "AdsManager.GecisReklamKapat");
        rebind(*ads, "AdsBackground/AdsPicture/AdsOpen", *scene, "AdsManager.QuelvoAdsGecisUrlAc");
    }

    // Until the facade's first frame re-points them, the references name this scene's panels.
    if (pl::GameObject* app = engine.findWithTag("appObj"))
        if (AppManager* m = app->getComponent<AppManager>()) {
            if (pl::GameObject* band = engine.findAny("bantPanel")) m->bantPanel = band->ref();
            if (body) m->bodypanel = body->ref();
            if (pl::GameObject* canvas = engine.findAny("anaCanvas")) m->anacanvas = canvas->ref();
        }
}

}  // namespace pellora
