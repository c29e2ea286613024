#pragma once
// What a simulated ad network shows: a test ad drawn with user-interface widgets on canvases
// above everything else. A full-screen ad covers the screen with its network's colour, a title,
// a close control and, for rewarded ads, a countdown; a banner is a strip at the top of the
// screen. The canvases survive scene loads and are removed when the ad goes away.
//
// Stable object names (for scenarios: `tap TestAdClose`):
//   "TestAdCanvas"        the full-screen ad's canvas
//   "TestAdBody"          the ad itself; tapping it is a click on the ad
//   "TestAdClose"         the close control
//   "TestAdCountdown"     the rewarded ad's countdown text
//   "TestAdBannerCanvas"  the banner's canvas, "TestAdBanner" the banner strip

#include <functional>
#include <string>

#include "platform/core/handle.h"
#include "platform/math/vec.h"

namespace pl {

class Engine;
class GameObject;
class Text;

class TestAdScreen {
  public:
    struct FullScreen {
        std::string title;              // "AdMob test ad: interstitial"
        Color color;                    // the network's colour
        std::function<void()> onClose;  // the close control was tapped
        std::function<void()> onClick;  // the ad was tapped
    };

    explicit TestAdScreen(Engine& engine) : engine_(engine) {}
    ~TestAdScreen();
    TestAdScreen(const TestAdScreen&) = delete;
    TestAdScreen& operator=(const TestAdScreen&) = delete;

    // Draws a full-screen ad; replaces one already drawn.
    void showFullScreen(FullScreen ad);
    // Shows a countdown line on the full-screen ad ("" hides it).
    void setCountdown(const std::string& text);
    void removeFullScreen();
    bool fullScreenShown() const;

    // Draws (or moves) the banner strip: `heightPx` pixels high across the top.
    void showBanner(const std::string& title, Color color, float heightPx,
                    std::function<void()> onClick);
    void hideBanner();
    void removeBanner();
    bool bannerShown() const;

  private:
    Engine& engine_;
    Ref<GameObject> full_;
    Ref<GameObject> countdown_;
    Ref<GameObject> banner_;
};

}  // namespace pl
