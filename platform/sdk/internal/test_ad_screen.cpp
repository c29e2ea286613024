/*
 * Builds the simulated ads out of ordinary engine UI objects: a full-screen canvas with a body
 * button, texts and a close button, and a separate banner canvas. The screen keeps only references
 * to the canvas roots and the countdown text, and each method checks them before use, so calls
 * with nothing shown do no harm. Taps go to the callbacks given by the caller, which must itself
 * remove the full-screen ad, as no button does so here.
 */
#include "platform/sdk/internal/test_ad_screen.h"

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_objects.h"

namespace pl {

namespace {

// Above every canvas of the app.
constexpr int kFullScreenOrder = 32000;
// Lower than the full-screen order, so a full-screen ad covers a banner that is still up.
constexpr int kBannerOrder = 31000;

// A rectangle that fills its parent.
RectTransform& stretch(RectTransform& r) {
    // Anchors on the parent's corners with no extra size make the rectangle follow the parent when
    // it resizes.
    r.setAnchors({0, 0}, {1, 1});
    r.setSizeDelta({0, 0});
    r.setAnchoredPosition({0, 0});
    return r;
}

Text& addText(Engine& e, GameObject& parent, std::string name, std::string text, int size) {
    RectTransform& r = createUiObject(e, std::move(name), parent);
    stretch(r);
    Text& t = r.gameObject().addComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.alignment = TextAnchor::MiddleCenter;
    t.color = Color::white();
    // Lets taps pass through to the button underneath; otherwise the label would catch them.
    t.raycastTarget = false;
    return t;
}

// An empty reference, or one whose object is already gone, is simply reset.
void removeObject(Engine& e, Ref<GameObject>& r) {
    if (GameObject* o = r.get()) e.destroy(*o);
    r.reset();
}

}  // namespace

TestAdScreen::~TestAdScreen() = default;

void TestAdScreen::showFullScreen(FullScreen ad) {
    // Keeps at most one full-screen ad; the old one goes without its onClose being called.
    removeFullScreen();
    Canvas& canvas = createCanvas(engine_, "TestAdCanvas");
    canvas.sortingOrder = kFullScreenOrder;
    GameObject& root = canvas.gameObject();
    // Keeps the ad up when the app loads another scene.
    engine_.dontDestroyOnLoad(root);
    full_ = root.ref();

    RectTransform& body = stretch(createUiObject(engine_, "TestAdBody", root));
    body.gameObject().addComponent<Image>().color = ad.color;
    Button& bodyButton = body.gameObject().addComponent<Button>();
    if (ad.onClick) bodyButton.onClick.addListener(ad.onClick);

    // Sizes are laid out for a screen 2340 pixels high and scale with the height: at 1170, s is
    // 0.5, the title font 32 and the close button 70 pixels wide.
    const float s = static_cast<float>(engine_.screen().height) / 2340.0f;
    Text& title =
        addText(engine_, body.gameObject(), "TestAdTitle", ad.title, static_cast<int>(64 * s));
    // Narrows the stretched text to a band of the body; its size delta stays zero, so the anchors
    // alone set its size.
    title.gameObject().getComponent<RectTransform>()->setAnchors({0.05f, 0.55f}, {0.95f, 0.7f});
    Text& note = addText(engine_, body.gameObject(), "TestAdNote",
                         "Simulated network - nothing was sent", static_cast<int>(36 * s));
    note.gameObject().getComponent<RectTransform>()->setAnchors({0.05f, 0.45f}, {0.95f, 0.52f});
    Text& cd = addText(engine_, body.gameObject(), "TestAdCountdown", "", static_cast<int>(48 * s));
    cd.gameObject().getComponent<RectTransform>()->setAnchors({0.05f, 0.3f}, {0.95f, 0.4f});
    countdown_ = cd.gameObject().ref();

    // A sibling created after the body, so it lies over it and a tap on the X does not count as a
    // click on the ad.
    RectTransform& close = createUiObject(engine_, "TestAdClose", root);
    close.setAnchors({1, 1}, {1, 1});
    close.setPivot({1, 1});
    close.setSizeDelta({140 * s, 140 * s});
    close.setAnchoredPosition({-30 * s, -60 * s});
    close.gameObject().addComponent<Image>().color = Color(0, 0, 0, 0.6f);
    Button& closeButton = close.gameObject().addComponent<Button>();
    if (ad.onClose) closeButton.onClick.addListener(ad.onClose);
    addText(engine_, close.gameObject(), "TestAdCloseLabel", "X", static_cast<int>(72 * s));
}

void TestAdScreen::setCountdown(const std::string& text) {
    if (GameObject* o = countdown_.get())
        if (Text* t = o->getComponent<Text>()) t->text = text;
}

void TestAdScreen::removeFullScreen() {
    removeObject(engine_, full_);
    // The text goes with its canvas, so only the reference is cleared, and a later setCountdown
    // does nothing.
    countdown_.reset();
}

bool TestAdScreen::fullScreenShown() const {
    return static_cast<bool>(full_);
}

void TestAdScreen::showBanner(const std::string& title, Color color, float heightPx,
                              std::function<void()> onClick) {
    GameObject* root = banner_.get();
    // Built once and then reused: title, colour and click callback are taken on the first call,
    // and later calls change only the height and visibility until removeBanner.
    if (!root) {
        Canvas& canvas = createCanvas(engine_, "TestAdBannerCanvas");
        canvas.sortingOrder = kBannerOrder;
        root = &canvas.gameObject();
        engine_.dontDestroyOnLoad(*root);
        banner_ = root->ref();
        RectTransform& strip = createUiObject(engine_, "TestAdBanner", *root);
        // Pinned to the top edge at full width; the height comes from the size delta set below.
        strip.setAnchors({0, 1}, {1, 1});
        strip.setPivot({0.5f, 1});
        strip.gameObject().addComponent<Image>().color = color;
        Button& b = strip.gameObject().addComponent<Button>();
        if (onClick) b.onClick.addListener(std::move(onClick));
        addText(engine_, strip.gameObject(), "TestAdBannerTitle", title,
                static_cast<int>(heightPx * 0.35f));
    }
    // The strip is the root's only child, so index 0 finds it on later calls too.
    if (GameObject* strip = root->child(0))
        if (auto* r = strip->getComponent<RectTransform>()) {
            r->setSizeDelta({0, heightPx});
            r->setAnchoredPosition({0, 0});
        }
    root->setActive(true);
}

void TestAdScreen::hideBanner() {
    // Keeps the objects, so showBanner can bring the same banner back.
    if (GameObject* o = banner_.get()) o->setActive(false);
}

void TestAdScreen::removeBanner() {
    removeObject(engine_, banner_);
}

bool TestAdScreen::bannerShown() const {
    GameObject* o = banner_.get();
    return o && o->activeSelf();
}

}  // namespace pl
