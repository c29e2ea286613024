// The play screen's user-interface root: under the app shell's "bodyPanel" when there is one,
// else under a canvas of its own; the point total that every panel shows, and the hidden
// holder of the coin and animation-button templates.

#include "game/OyunYoneticisi.h"
#include "game/PuanManager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_objects.h"
#include "scenes/play_screen.h"
#include "scenes/play_screen_names.h"
#include "scenes/play_widgets.h"

namespace pellora::play {

namespace {

void buildTemplates(PlayScreen& s) {
    pl::Engine& e = s.engine;
    pl::GameObject& holder = uiBox(e, "PlayTemplates", *s.root, fill()).gameObject();
    holder.setActive(false);
    s.templates = &holder;

    pl::Image& coin =
        uiImage(e, kCoinTemplate, holder, at(0.5f, 0.5f, {}, {70, 70}), colors::kCoin);
    coin.raycastTarget = false;
    s.coinTemplate = &coin.gameObject();

    // The animation button: child 1 carries the label that names the parameter.
    pl::Image& bg =
        uiImage(e, kAnimButtonTemplate, holder, at(0.5f, 0.5f, {}, {320, 120}), colors::kButtonAlt);
    pl::GameObject& button = bg.gameObject();
    button.addComponent<pl::Button>();
    uiImage(e, "Icon", button, at(0, 0.5f, {50, 0}, {70, 70}), colors::kCoin).raycastTarget = false;
    uiText(e, "Label", button, "", 44, at(0.5f, 0.5f, {30, 0}, {240, 110})).color =
        colors::kDarkText;
    s.animButtonTemplate = &button;
}

}  // namespace

void buildPlayUiRoot(PlayScreen& s) {
    pl::Engine& e = s.engine;
    pl::GameObject* body = e.findAny("bodyPanel");
    if (!body) body = e.findWithTag("bodyPanel");
    pl::GameObject* canvas = e.findWithTag("anaCanvas");
    if (!body) {
        pl::Canvas& own = pl::createCanvas(e, kPlayCanvas);
        own.scaleMode = pl::Canvas::ScaleMode::ScaleWithScreenSize;
        own.referenceResolution = {1080, 2340};
        own.matchWidthOrHeight = 0.5f;
        body = &own.gameObject();
        canvas = body;
    }
    s.canvas = canvas ? canvas : body;
    s.root = &uiBox(e, kPlayRoot, *body, fill()).gameObject();
    buildTemplates(s);

    // The point total, top right, over every panel.
    pl::Image& bar =
        uiImage(e, kCoinBar, *s.root, at(1, 1, {-190, -80}, {340, 110}), colors::kPanel);
    bar.raycastTarget = false;
    pl::Image& icon =
        uiImage(e, kCoinTarget, bar.gameObject(), at(0, 0.5f, {60, 0}, {80, 80}), colors::kCoin);
    icon.raycastTarget = false;
    s.coinTarget = &icon.gameObject();
    pl::Text& total =
        uiText(e, kCoinText, bar.gameObject(), "0", 56, at(0.5f, 0.5f, {40, 0}, {220, 100}));
    s.coinText = &total.gameObject();

    OyunYoneticisi& oy = *s.oy;
    oy.TxtCoinObj = s.coinText;
    oy.targetPosition = icon.gameObject().getComponent<pl::RectTransform>();
    oy.prefabCoin = s.coinTemplate;
    oy.anaCanvasObj = s.canvas;
    s.points->TxtCoinObj = s.coinText;
}

}  // namespace pellora::play
