/*
 * Simulates an ad SDK inside the engine: loads are timers, and a TestAdScreen draws the banner and
 * the full-screen ads. MobileAds and the ad objects share their state in one AdMobCore, which
 * MobileAds owns and the ads reach through core_.lock(). A load request waits in pending until
 * poll() finds it due, FillPlan decides it, and the ad's event is posted to the engine, so it does
 * not fire inside the call that caused it. pollHost() has to be called regularly, since
 * initialization, loads, banner refreshes, rewards and automatic closing all advance there.
 */
#include "platform/sdk/admob_sdk.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/sdk/internal/test_ad_screen.h"

namespace pl {

const char* appStateName(AppState s) {
    return s == AppState::Foreground ? "Foreground" : "Background";
}

namespace detail {

// State common to MobileAds and its ads. It must be held by a shared_ptr, because present() calls
// weak_from_this().
class AdMobCore : public std::enable_shared_from_this<AdMobCore> {
  public:
    AdMobCore(Engine& e, AdNetworkBehaviour b) : engine(e), behaviour(b), screen(e) {}

    Engine& engine;
    AdNetworkBehaviour behaviour;
    FillPlan plan;
    TestAdScreen screen;
    bool pauseOnBackground = false;
    RequestConfiguration config;
    bool initialized = false;
    std::function<void(const InitializationStatus&)> initDone;
    // Time on the now() clock when initialization completes; -1 while none is under way.
    double initDue = -1;

    // Guards queue alone; the other fields have no lock and belong to the main thread.
    std::mutex queueMutex;
    std::vector<std::function<void()>> queue;

    std::vector<std::pair<int, std::function<void(AppState)>>> stateHandlers;
    std::vector<int> stateReportsDue;  // subscribers that still hear the current state
    int nextStateId = 0;
    bool lastPaused = false;

    struct PendingLoad {
        // Weak, so a load does not keep its ad alive: once the app lets go, answer() finds nothing
        // and returns.
        std::weak_ptr<AdObject> ad;
        std::shared_ptr<AppOpenAd> appOpen;  // held until answered: the app has no handle yet
        std::function<void(std::shared_ptr<AppOpenAd>, const AdError*)> appOpenDone;
        double due = 0;
    };
    std::vector<PendingLoad> pending;
    // Ads handed out by track(), held weakly. findMade() uses the list to turn an ad's `this` back
    // into a shared_ptr.
    std::vector<std::weak_ptr<AdObject>> made;
    // The one full-screen ad on screen, or null. This strong reference keeps it alive even if the
    // app drops its handle meanwhile.
    std::shared_ptr<AdObject> showing;
    double shownAt = 0;
    bool rewardGiven = false;
    // The banner last passed to drawBanner(), even if that call hid it. Automatic refresh follows
    // this banner alone.
    std::weak_ptr<BannerView> drawnBanner;
    AdRequest last;
    RequestConfiguration lastConfig;
    std::map<AdFormat, int> loads;

    // Due times, shownAt and nextRefresh_ are all measured on this clock, so they can be compared
    // directly.
    double now() const { return engine.time().unscaledTime(); }
    // Pixels per dp: 160 dpi gives 1, 320 gives 2. The floor of 0.5 also keeps a screen that
    // reports 0 dpi from causing a division by zero in the adaptive banner size.
    float density() const { return std::max(0.5f, engine.screen().dpi / 160.0f); }

    // Runs `f` on a later poll step if the ad still exists then.
    template <class A, class F>
    void deliverIfAlive(const std::shared_ptr<A>& ad, F f) {
        std::weak_ptr<A> w = ad;
        engine.post([w, f] {
            if (auto a = w.lock(); a && !a->destroyed()) f(*a);
        });
    }
    // Runs `f` on a later poll step, keeping the ad alive until then (a shown ad's last events).
    template <class A, class F>
    void deliver(const std::shared_ptr<A>& ad, F f) {
        engine.post([ad, f] {
            if (!ad->destroyed()) f(*ad);
        });
    }

    template <class A>
    std::shared_ptr<A> track(std::shared_ptr<A> ad) {
        // Dropping expired entries at each creation keeps the list from growing with ads long
        // gone.
        made.erase(std::remove_if(made.begin(), made.end(), [](auto& w) { return w.expired(); }),
                   made.end());
        made.push_back(ad);
        return ad;
    }

    void startLoad(const std::shared_ptr<AdObject>& ad, const AdRequest& request) {
        last = request;
        // A copy, so a later setRequestConfiguration() does not alter what
        // lastRequestConfiguration() reports for this load.
        lastConfig = config;
        ++loads[ad->format_];
        ad->loading_ = true;
        // The delay is fixed here, while filling is decided in answer(): a change to
        // behaviour.fill still affects loads already waiting.
        pending.push_back({ad, nullptr, nullptr, now() + behaviour.loadDelaySeconds});
    }

    static AdError noFill() { return AdError{3, "No fill."}; }

    // Settles one due load. App-open ads take their own branch because the app gets the object
    // only through the callback; the other formats already have a handle and hear an event.
    void answer(PendingLoad& p) {
        if (p.appOpen) {
            auto ad = p.appOpen;
            auto done = p.appOpenDone;
            ad->loading_ = false;
            // The prefix gives app-open loads their own failure streak, apart from another format
            // using the same unit.
            if (plan.nextFills(behaviour, "appopen:" + ad->unit_)) {
                ad->loaded_ = true;
                // The lambda owns the ad, since the pending entry that held it is gone by the time
                // it runs.
                engine.post([ad, done] {
                    if (done) done(ad, nullptr);
                });
            } else {
                // Marked so that liveAdObjects() does not count an ad the app is never given.
                ad->destroyed_ = true;
                engine.post([done] {
                    // The error lives only for the length of the callback, so `done` must copy it
                    // to keep it.
                    const AdError e = noFill();
                    if (done) done(nullptr, &e);
                });
            }
            return;
        }
        auto ad = p.ad.lock();
        if (!ad || ad->destroyed_) return;  // released meanwhile: nobody hears the answer
        // Cleared before the event goes out, so a handler can call loadAd() again without being
        // turned away.
        ad->loading_ = false;
        const bool fills = plan.nextFills(behaviour, ad->unit_);
        if (auto banner = std::dynamic_pointer_cast<BannerView>(ad)) {
            if (fills) {
                // Only the first fill changes visible_. A banner the app hides afterwards
                // therefore stays hidden through its refreshes, while a hide() before the first
                // fill is undone by it.
                const bool first = !banner->loaded_;
                banner->loaded_ = true;
                if (first) banner->visible_ = true;  // a banner shows itself when it loads
                banner->nextRefresh_ = now() + behaviour.bannerRefreshSeconds;
                drawBanner(banner);
                deliverIfAlive(banner, [](BannerView& b) { b.onBannerAdLoaded.fire(); });
            } else {
                deliverIfAlive(banner,
                               [](BannerView& b) { b.onBannerAdLoadFailed.fire(noFill()); });
            }
        } else if (auto inter = std::dynamic_pointer_cast<InterstitialAd>(ad)) {
            // The result replaces the earlier state, so a failed reload also takes away a fill
            // that was not yet shown.
            inter->loaded_ = fills;
            if (fills)
                deliverIfAlive(inter, [](InterstitialAd& a) { a.onAdLoaded.fire(); });
            else
                deliverIfAlive(inter, [](InterstitialAd& a) { a.onAdFailedToLoad.fire(noFill()); });
        } else if (auto rew = std::dynamic_pointer_cast<RewardedAd>(ad)) {
            rew->loaded_ = fills;
            if (fills)
                deliverIfAlive(rew, [](RewardedAd& a) { a.onAdLoaded.fire(); });
            else
                deliverIfAlive(rew, [](RewardedAd& a) { a.onAdFailedToLoad.fire(noFill()); });
        }
    }

    void drawBanner(const std::shared_ptr<BannerView>& banner) {
        // Recorded before the visibility check, so a hidden banner still counts as the drawn one
        // and keeps refreshing.
        drawnBanner = banner;
        if (!banner->visible_ || !banner->loaded_) {
            screen.hideBanner();
            return;
        }
        // The tap callback holds the banner weakly, and each posted step checks again, because a
        // handler of the first event may destroy it.
        std::weak_ptr<BannerView> w = banner;
        Engine& e = engine;
        screen.showBanner("AdMob test banner", Color(0.16f, 0.55f, 0.95f, 1),
                          banner->getHeightInPixels(), [w, &e] {
                              // A tap opens the landing page, which the user leaves at once.
                              e.post([w] {
                                  if (auto b = w.lock(); b && !b->destroyed())
                                      b->onAdFullScreenContentOpened.fire();
                              });
                              e.post([w] {
                                  if (auto b = w.lock(); b && !b->destroyed())
                                      b->onAdFullScreenContentClosed.fire();
                              });
                          });
    }

    // Shows a loaded full-screen ad; false when it cannot be shown now.
    bool present(const std::shared_ptr<AdObject>& ad, const char* title, Color color) {
        // One full-screen ad at a time. A refusal changes no state, so a loaded ad can be tried
        // again after the current one closes.
        if (showing || ad->destroyed_ || !ad->loaded_ || behaviour.failShows) return false;
        ad->loaded_ = false;  // an ad shows once
        ad->showing_ = true;
        showing = ad;
        shownAt = now();
        rewardGiven = false;
        // Weak because the callback goes to the core's own screen; a shared reference kept there
        // would hold the core alive in a cycle.
        std::weak_ptr<AdMobCore> self = weak_from_this();
        TestAdScreen::FullScreen fs;
        fs.title = title;
        fs.color = color;
        fs.onClose = [self] {
            if (auto c = self.lock()) c->closeFullScreen();
        };
        screen.showFullScreen(std::move(fs));
        return true;
    }

    // Ends the showing, whether the user, the timer or closeFullScreenAd() asked for it. All state
    // is cleared before the closed event is posted, so a handler can show the next ad. Returns
    // false when nothing was on screen.
    bool closeFullScreen() {
        if (!showing) return false;
        screen.removeFullScreen();
        std::shared_ptr<AdObject> ad = std::move(showing);
        showing.reset();
        ad->showing_ = false;
        // deliver() rather than deliverIfAlive(): `ad` may hold the last reference, and the closed
        // event must still arrive.
        if (auto a = std::dynamic_pointer_cast<AppOpenAd>(ad))
            deliver(a, [](AppOpenAd& x) { x.onAdFullScreenContentClosed.fire(); });
        else if (auto i = std::dynamic_pointer_cast<InterstitialAd>(ad))
            deliver(i, [](InterstitialAd& x) { x.onAdClosed.fire(); });
        else if (auto r = std::dynamic_pointer_cast<RewardedAd>(ad))
            deliver(r, [](RewardedAd& x) { x.onAdClosed.fire(); });
        return true;
    }

    void updateShowing() {
        if (!showing) return;
        if (showing->destroyed_) {  // destroyed by the app while on screen
            screen.removeFullScreen();
            showing->showing_ = false;
            showing.reset();
            return;
        }
        const double elapsed = now() - shownAt;
        if (auto r = std::dynamic_pointer_cast<RewardedAd>(showing)) {
            // The flag makes the reward fire once per showing; an ad closed before this point
            // gives none.
            if (!rewardGiven && elapsed >= behaviour.rewardSeconds) {
                rewardGiven = true;
                deliver(r, [](RewardedAd& x) { x.onUserEarnedReward.fire(Reward{}); });
            }
            // Rounded up so the countdown does not reach 0 before the reward: with rewardSeconds
            // 2, 0.5 s elapsed shows 2 and 1.2 s shows 1.
            const int left = static_cast<int>(std::ceil(behaviour.rewardSeconds - elapsed));
            screen.setCountdown(rewardGiven ? "Reward earned - close the ad"
                                            : "Reward in " + std::to_string(left) + " s");
        }
        // Tested after the reward, so when one long step passes both times the reward is posted
        // before the close.
        if (behaviour.autoCloseSeconds > 0 && elapsed >= behaviour.autoCloseSeconds)
            closeFullScreen();
    }

    // One step of the simulation: queued functions, initialization, app state reports, due loads,
    // banner refresh, then the ad on screen.
    void poll() {
        std::vector<std::function<void()>> due;
        {
            std::lock_guard lock(queueMutex);
            // Swapped out so the functions run without the lock. One that calls runOnMainThread()
            // would otherwise deadlock; its new function waits for the next poll.
            due.swap(queue);
        }
        for (auto& fn : due)
            fn();

        if (initDue >= 0 && now() >= initDue) {
            // Both fields are set before the callback, so initialize() called from inside it does
            // nothing.
            initDue = -1;
            initialized = true;
            InitializationStatus status;
            status.adapters["GADMobileAds"] = true;
            if (auto done = std::move(initDone)) done(status);
        }

        const bool paused = engine.applicationPaused();
        const AppState state = paused ? AppState::Background : AppState::Foreground;
        if (paused != lastPaused) {
            lastPaused = paused;
            // Every subscriber hears the new state now, so a first report still owed would only
            // repeat it.
            stateReportsDue.clear();
            // Handlers may subscribe or unsubscribe while being called, which would invalidate
            // iteration over the original. One removed during the loop is still called this time.
            const auto handlers = stateHandlers;
            for (const auto& h : handlers)
                h.second(state);
        } else if (!stateReportsDue.empty()) {
            const auto ids = std::move(stateReportsDue);
            // Emptied before the handlers run, so a subscription made by one of them gets its
            // first report on the next poll.
            stateReportsDue.clear();
            const auto handlers = stateHandlers;
            for (const auto& h : handlers)
                if (std::find(ids.begin(), ids.end(), h.first) != ids.end()) h.second(state);
        }

        // Due loads are moved out first, then answered in the order they were requested.
        std::vector<PendingLoad> ready;
        const double t = now();
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->due <= t) {
                ready.push_back(std::move(*it));
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& p : ready)
            answer(p);

        if (auto b = drawnBanner.lock(); b && !b->destroyed_ && b->loaded_ && !b->loading_ &&
                                         b->nextRefresh_ >= 0 && t >= b->nextRefresh_) {
            // -1 stops a second refresh from starting; the next fill sets a new time. With the
            // default 0.5 s delay and 60 s refresh, a fill at 10 s reloads at 70 s and, filled at
            // 70.5 s, again at 130.5 s.
            b->nextRefresh_ = -1;
            startLoad(b, last);
        }
        updateShowing();
    }
};

}  // namespace detail

using detail::AdMobCore;

// ----- ad objects

namespace {

// Events and loads need a shared_ptr, but an ad's methods have only `this`, so the ad is looked up
// by address. The static cast holds because the match is the very object `self` points to. Null
// when no live entry matches.
template <class A>
std::shared_ptr<A> findMade(AdMobCore& core, const A* self) {
    for (auto& w : core.made)
        if (auto a = w.lock(); a.get() == self) return std::static_pointer_cast<A>(a);
    return nullptr;
}

}  // namespace

void AdObject::destroy() {
    if (destroyed_) return;
    // Events already posted and loads still pending check this flag and are dropped, so a
    // destroyed ad fires nothing more, not even a closed event.
    destroyed_ = true;
    loaded_ = false;
    if (auto core = core_.lock()) {
        if (format_ == AdFormat::Banner) {
            // Another live banner on screen is left alone. `drawn` is also null when no banner was
            // drawn or the last one is gone, and then the banner is removed too.
            auto drawn = core->drawnBanner.lock();
            if (!drawn || drawn.get() == this) core->screen.removeBanner();
        }
        if (core->showing.get() == this) {
            core->screen.removeFullScreen();
            core->showing.reset();
        }
    }
    showing_ = false;
}

// Success posts opened, impression and paid together, in that order; a refusal by present() posts
// the failed event. Without a core nothing is reported.
void AppOpenAd::show() {
    auto core = core_.lock();
    if (!core) return;
    auto me = findMade(*core, this);
    if (!me) return;
    if (core->present(me, "AdMob test ad: app open", Color(0.98f, 0.55f, 0.15f, 1))) {
        core->deliver(me, [](AppOpenAd& a) {
            a.onAdFullScreenContentOpened.fire();
            a.onAdImpressionRecorded.fire();
            a.onAdPaid.fire(AdValue{});
        });
    } else {
        core->deliverIfAlive(me, [](AppOpenAd& a) {
            a.onAdFullScreenContentFailed.fire(AdError{1, "The ad could not be presented."});
        });
    }
}

void BannerView::loadAd(const AdRequest& request) {
    auto core = core_.lock();
    if (!core || destroyed_) return;
    if (auto me = findMade(*core, this)) core->startLoad(me, request);
}

// Before the first fill this draws nothing, because drawBanner() also requires loaded_; the fill
// then brings the banner up.
void BannerView::show() {
    visible_ = true;
    if (auto core = core_.lock(); core && !destroyed_)
        if (auto me = findMade(*core, this)) core->drawBanner(me);
}

void BannerView::hide() {
    visible_ = false;
    if (auto core = core_.lock(); core && !destroyed_) {
        auto drawn = core->drawnBanner.lock();
        // Only the banner last drawn may clear the screen, so hiding an older one does not take
        // down its successor.
        if (drawn.get() == this) core->screen.hideBanner();
    }
}

float BannerView::getHeightInPixels() const {
    auto core = core_.lock();
    // 50 dp at 320 dpi gives 100 pixels. Once the core is gone there is no density, and the dp
    // value is returned as it is.
    return core ? std::round(size_.heightDp * core->density()) : size_.heightDp;
}

float BannerView::getWidthInPixels() const {
    auto core = core_.lock();
    if (!core) return static_cast<float>(size_.widthDp);
    // kFullWidth is a marker and not a length, so it must be caught before scaling.
    if (size_.widthDp == AdSize::kFullWidth) return static_cast<float>(core->engine.screen().width);
    return std::round(size_.widthDp * core->density());
}

void InterstitialAd::loadAd(const AdRequest& request) {
    auto core = core_.lock();
    // A call during a load is ignored and not counted by loadRequests().
    if (!core || destroyed_ || loading_) return;
    if (auto me = findMade(*core, this)) core->startLoad(me, request);
}

void InterstitialAd::show() {
    auto core = core_.lock();
    if (!core) return;
    auto me = findMade(*core, this);
    // A refused show is silent for this format; no event is posted.
    if (me && core->present(me, "AdMob test ad: interstitial", Color(0.2f, 0.7f, 0.35f, 1)))
        core->deliver(me, [](InterstitialAd& a) { a.onAdOpening.fire(); });
}

void RewardedAd::loadAd(const AdRequest& request) {
    auto core = core_.lock();
    if (!core || destroyed_ || loading_) return;
    if (auto me = findMade(*core, this)) core->startLoad(me, request);
}

void RewardedAd::show() {
    auto core = core_.lock();
    if (!core) return;
    auto me = findMade(*core, this);
    if (!me) return;
    // Only the opening is reported here. The reward comes later from updateShowing(), once the ad
    // has been up for rewardSeconds.
    if (core->present(me, "AdMob test ad: rewarded", Color(0.6f, 0.3f, 0.9f, 1)))
        core->deliver(me, [](RewardedAd& a) { a.onAdOpening.fire(); });
    else
        core->deliverIfAlive(me, [](RewardedAd& a) {
            a.onAdFailedToShow.fire(AdError{1, "The ad could not be shown."});
        });
}

// ----- the SDK

MobileAds::MobileAds(Engine& engine, AdNetworkBehaviour behaviour)
    : core_(std::make_shared<AdMobCore>(engine, behaviour)) {
    // Without this, starting while paused would look like a change on the first poll.
    core_->lastPaused = engine.applicationPaused();
}

MobileAds::~MobileAds() = default;

// A live reference: changes apply the next time the core reads the field, even for an ad already
// showing.
AdNetworkBehaviour& MobileAds::behaviour() {
    return core_->behaviour;
}

void MobileAds::setiOSAppPauseOnBackground(bool pause) {
    core_->pauseOnBackground = pause;
}

bool MobileAds::iOSAppPauseOnBackground() const {
    return core_->pauseOnBackground;
}

void MobileAds::setRequestConfiguration(RequestConfiguration config) {
    core_->config = std::move(config);
}

const RequestConfiguration& MobileAds::requestConfiguration() const {
    return core_->config;
}

void MobileAds::initialize(std::function<void(const InitializationStatus&)> done) {
    if (core_->initialized || core_->initDue >= 0) return;  // started once per run
    core_->initDone = std::move(done);
    // At most 0.2 s, however slow loads are: a delay of 0.5 gives 0.2, one of 0.1 stays 0.1.
    // `done` is called from poll(), not from here.
    core_->initDue = core_->now() + std::min(core_->behaviour.loadDelaySeconds, 0.2f);
}

bool MobileAds::initialized() const {
    return core_->initialized;
}

// Callable from other threads. The function waits for the next poll even when the caller is on the
// main thread.
void MobileAds::runOnMainThread(std::function<void()> fn) {
    std::lock_guard lock(core_->queueMutex);
    core_->queue.push_back(std::move(fn));
}

// The subscriber hears the current state on the next poll, then each change. Ids count up from 1
// and are not reused after an unsubscribe.
int MobileAds::subscribeAppStateChanged(std::function<void(AppState)> fn) {
    const int id = ++core_->nextStateId;
    core_->stateHandlers.emplace_back(id, std::move(fn));
    core_->stateReportsDue.push_back(id);
    return id;
}

void MobileAds::unsubscribeAppStateChanged(int id) {
    auto& h = core_->stateHandlers;
    // An id still in stateReportsDue needs no removal: it matches no handler on the next poll and
    // is cleared there.
    h.erase(std::remove_if(h.begin(), h.end(), [id](auto& p) { return p.first == id; }), h.end());
}

void MobileAds::loadAppOpenAd(
    const std::string& unit, ScreenOrientation, const AdRequest& request,
    std::function<void(std::shared_ptr<AppOpenAd>, const AdError*)> done) {
    auto ad =
        core_->track(std::shared_ptr<AppOpenAd>(new AppOpenAd(core_, unit, AdFormat::AppOpen)));
    core_->last = request;
    core_->lastConfig = core_->config;
    ++core_->loads[AdFormat::AppOpen];
    ad->loading_ = true;
    // `ad` fills both the weak and the owning field. Without the owning one the ad would be freed
    // on return, before its answer.
    core_->pending.push_back(
        {ad, ad, std::move(done), core_->now() + core_->behaviour.loadDelaySeconds});
}

std::shared_ptr<BannerView> MobileAds::createBannerView(const std::string& unit, AdSize size,
                                                        AdPosition position) {
    return core_->track(std::shared_ptr<BannerView>(new BannerView(core_, unit, size, position)));
}

// The core keeps a weak reference, so the caller's handle owns the ad; dropping it before the
// answer abandons a load.
std::shared_ptr<InterstitialAd> MobileAds::createInterstitialAd(const std::string& unit) {
    return core_->track(
        std::shared_ptr<InterstitialAd>(new InterstitialAd(core_, unit, AdFormat::Interstitial)));
}

std::shared_ptr<RewardedAd> MobileAds::createRewardedAd(const std::string& unit) {
    return core_->track(
        std::shared_ptr<RewardedAd>(new RewardedAd(core_, unit, AdFormat::Rewarded)));
}

AdSize MobileAds::currentOrientationAnchoredAdaptiveBannerSize(int widthDp) const {
    const float d = core_->density();
    const int screenDp = static_cast<int>(core_->engine.screen().width / d);
    const int w = widthDp == AdSize::kFullWidth ? screenDp : widthDp;
    AdSize s;
    // Keeps the kFullWidth marker, so getWidthInPixels() follows the screen's width at the time it
    // is asked.
    s.widthDp = widthDp;
    // 15% of the width, held between 50 and 90 dp. A screen 1080 pixels wide at 480 dpi is 360 dp,
    // giving 54; 300 dp gives 45, raised to 50, and 800 dp gives 120, cut to 90.
    s.heightDp = std::clamp(static_cast<int>(std::lround(w * 0.15)), 50, 90);
    return s;
}

const AdRequest& MobileAds::lastRequest() const {
    return core_->last;
}

const RequestConfiguration& MobileAds::lastRequestConfiguration() const {
    return core_->lastConfig;
}

// Counts requests, not fills, and includes the banner's own refreshes. find() leaves the map
// unchanged for a format not loaded yet.
int MobileAds::loadRequests(AdFormat format) const {
    auto it = core_->loads.find(format);
    return it == core_->loads.end() ? 0 : it->second;
}

// Includes app-open ads still waiting for their answer, since their pending entry holds them.
int MobileAds::liveAdObjects() const {
    int n = 0;
    for (auto& w : core_->made)
        if (auto a = w.lock(); a && !a->destroyed()) ++n;
    return n;
}

bool MobileAds::fullScreenAdShowing() const {
    return core_->showing != nullptr;
}

bool MobileAds::closeFullScreenAd() {
    return core_->closeFullScreen();
}

void MobileAds::pollHost(Engine&) {
    core_->poll();
}

}  // namespace pl
