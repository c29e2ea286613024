/*
 * Simulates caching and showing ads as a small state machine that moves on when pollHost is
 * called. The public methods mostly forward to one shared ChartboostCore, which holds a slot for
 * each ad kind and location. A cache call gives the slot a due time, a later poll answers it, show
 * uses up a cached slot and puts the ad on the test screen, and finish takes it down and may start
 * the next cache. Events are queued through the engine, while the two shouldDisplay queries are
 * asked directly inside show.
 */
#include "platform/sdk/chartboost_sdk.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/sdk/internal/test_ad_screen.h"

namespace pl {

const char* cbImpressionErrorName(CBImpressionError e) {
    switch (e) {
        case CBImpressionError::Internal:
            return "Internal";
        case CBImpressionError::InternetUnavailable:
            return "InternetUnavailable";
        case CBImpressionError::NetworkFailure:
            return "NetworkFailure";
        case CBImpressionError::NoAdFound:
            return "NoAdFound";
        case CBImpressionError::SessionNotStarted:
            return "SessionNotStarted";
        case CBImpressionError::ImpressionAlreadyVisible:
            return "ImpressionAlreadyVisible";
        case CBImpressionError::UserCancellation:
            return "UserCancellation";
        case CBImpressionError::InvalidLocation:
            return "InvalidLocation";
    }
    // Reached only by a value outside the enumerators. The switch has no default case, so a
    // compiler can still warn when a new enumerator lacks a name.
    return "Internal";
}

const char* cbClickErrorName(CBClickError e) {
    switch (e) {
        case CBClickError::UriInvalid:
            return "UriInvalid";
        case CBClickError::UriUnrecognized:
            return "UriUnrecognized";
        case CBClickError::AgeGateFailure:
            return "AgeGateFailure";
        case CBClickError::NoHostActivity:
            return "NoHostActivity";
        case CBClickError::Internal:
            return "Internal";
    }
    return "Internal";
}

// The sum is written out by hand, so an event added to the struct must be added here too or its
// handlers go uncounted.
std::size_t ChartboostEvents::handlerCount() const {
    return didInitialize.size() + didFailToLoadInterstitial.size() + didDismissInterstitial.size() +
           didCloseInterstitial.size() + didClickInterstitial.size() + didCacheInterstitial.size() +
           shouldDisplayInterstitial.size() + didDisplayInterstitial.size() +
           didFailToRecordClick.size() + didFailToLoadRewardedVideo.size() +
           didDismissRewardedVideo.size() + didCloseRewardedVideo.size() +
           didClickRewardedVideo.size() + didCacheRewardedVideo.size() +
           shouldDisplayRewardedVideo.size() + didCompleteRewardedVideo.size() +
           didDisplayRewardedVideo.size() + didPauseClickForConfirmation.size() +
           willDisplayVideo.size();
}

namespace detail {

// Must be owned by a shared_ptr, because queued events and button callbacks take weak pointers
// from weak_from_this. Nothing may be queued from the constructor, where that pointer is still
// empty.
class ChartboostCore : public std::enable_shared_from_this<ChartboostCore> {
  public:
    ChartboostCore(Engine& e, AdNetworkBehaviour b) : engine(e), behaviour(b), screen(e) {}

    Engine& engine;
    AdNetworkBehaviour behaviour;
    FillPlan plan;
    TestAdScreen screen;
    ChartboostEvents events;
    bool autocache = true;
    bool coppa = false;
    bool lastCacheCoppa = false;
    bool initialized = false;
    // Time on the now() clock from which poll reports initialisation; the Chartboost constructor
    // sets it.
    double initDue = 0;

    // Per kind and location: cached, or a cache under way.
    struct Slot {
        // Both flags false means an empty slot. They are never true together: cache leaves a
        // cached slot alone, and answerCaches clears caching before it sets cached.
        bool cached = false;
        bool caching = false;
        double due = 0;
    };
    std::map<std::string, Slot> interstitials, rewarded;
    int interstitialCacheCalls = 0, rewardedCacheCalls = 0;

    bool showing = false;
    bool showingRewarded = false;
    // Keeps the completion event to one per shown video, as poll runs many times after the reward
    // is due.
    bool completed = false;
    std::string showingLocation;
    double shownAt = 0;

    // Unscaled time, so load delays and reward countdowns do not follow the game's time scale.
    double now() const { return engine.time().unscaledTime(); }

    // Fires an event at a later poll step, if the SDK still exists then.
    template <class F>
    void later(F f) {
        // The weak pointer lets a queued event lapse once the SDK is gone. While a handler runs,
        // the locked pointer keeps the core alive, even if that handler destroys the Chartboost
        // object.
        std::weak_ptr<ChartboostCore> w = weak_from_this();
        engine.post([w, f] {
            if (auto c = w.lock()) f(c->events);
        });
    }

    // Counts the call and records the COPPA flag before the early return, so calls that start
    // nothing are still seen by the diagnostics. The due time is fixed here: with a delay of 0.5
    // at time 10, the first poll at 10.5 or later answers, even if the delay is changed meanwhile.
    void cache(bool isRewarded, const std::string& location) {
        (isRewarded ? rewardedCacheCalls : interstitialCacheCalls)++;
        lastCacheCoppa = coppa;
        Slot& s = (isRewarded ? rewarded : interstitials)[location];
        if (s.cached || s.caching) return;
        s.caching = true;
        s.due = now() + behaviour.loadDelaySeconds;
    }

    void answerCaches(bool isRewarded) {
        auto& slots = isRewarded ? rewarded : interstitials;
        const double t = now();
        // Handlers are queued rather than called in this loop, so they cannot add slots to the map
        // while it is being walked.
        for (auto& [location, s] : slots) {
            if (!s.caching || s.due > t) continue;
            s.caching = false;
            const std::string loc = location;
            // The prefix gives an interstitial and a rewarded video at the same location separate
            // keys in the fill plan.
            if (plan.nextFills(behaviour, (isRewarded ? "rv:" : "int:") + loc)) {
                s.cached = true;
                if (isRewarded)
                    later([loc](ChartboostEvents& e) { e.didCacheRewardedVideo.fire(loc); });
                else
                    later([loc](ChartboostEvents& e) { e.didCacheInterstitial.fire(loc); });
            } else {
                // The slot is now empty again, so a later cache or show call can try anew; nothing
                // retries by itself.
                if (isRewarded)
                    later([loc](ChartboostEvents& e) {
                        e.didFailToLoadRewardedVideo.fire(loc, CBImpressionError::NoAdFound);
                    });
                else
                    later([loc](ChartboostEvents& e) {
                        e.didFailToLoadInterstitial.fire(loc, CBImpressionError::NoAdFound);
                    });
            }
        }
    }

    void show(bool isRewarded, const std::string& location) {
        Slot& s = (isRewarded ? rewarded : interstitials)[location];
        // One ad at a time over both kinds. The refusal goes out through the load-failure event
        // and leaves a cached ad at this location untouched.
        if (showing) {
            const std::string loc = location;
            if (isRewarded)
                later([loc](ChartboostEvents& e) {
                    e.didFailToLoadRewardedVideo.fire(loc,
                                                      CBImpressionError::ImpressionAlreadyVisible);
                });
            else
                later([loc](ChartboostEvents& e) {
                    e.didFailToLoadInterstitial.fire(loc,
                                                     CBImpressionError::ImpressionAlreadyVisible);
                });
            return;
        }
        // Showing an uncached location only starts a cache; the ad does not appear by itself when
        // the fill arrives, so the app has to call show again.
        if (!s.cached) {
            cache(isRewarded, location);
            return;
        }
        // Asked before any state changes, so a refusal keeps the ad cached for a later show. The
        // slot reference survives handlers that add locations, since std::map does not move its
        // elements.
        const bool may = isRewarded ? events.shouldDisplayRewardedVideo.ask(location)
                                    : events.shouldDisplayInterstitial.ask(location);
        if (!may) return;
        s.cached = false;
        showing = true;
        showingRewarded = isRewarded;
        completed = false;
        showingLocation = location;
        shownAt = now();
        std::weak_ptr<ChartboostCore> w = weak_from_this();
        TestAdScreen::FullScreen fs;
        fs.title =
            isRewarded ? "Chartboost test ad: rewarded video" : "Chartboost test ad: interstitial";
        fs.color = isRewarded ? Color(0.95f, 0.3f, 0.45f, 1) : Color(0.1f, 0.75f, 0.75f, 1);
        // The buttons keep these callbacks, so they hold weak pointers: the screen does not
        // prolong the core's life, and a tap after its end does nothing.
        fs.onClose = [w] {
            if (auto c = w.lock()) c->finish(false);
        };
        fs.onClick = [w] {
            if (auto c = w.lock()) c->finish(true);
        };
        screen.showFullScreen(std::move(fs));
        const std::string loc = location;
        if (isRewarded)
            later([loc](ChartboostEvents& e) {
                // Both events share one queued call, so willDisplayVideo comes directly before
                // didDisplayRewardedVideo.
                e.willDisplayVideo.fire(loc);
                e.didDisplayRewardedVideo.fire(loc);
            });
        else
            later([loc](ChartboostEvents& e) { e.didDisplayInterstitial.fire(loc); });
    }

    // The shown ad goes away: closed, or clicked through.
    bool finish(bool clicked) {
        // Makes a second close or click harmless: each shown ad ends once and sends one set of
        // events, either click or close, followed by dismiss.
        if (!showing) return false;
        showing = false;
        screen.removeFullScreen();
        const std::string loc = showingLocation;
        if (showingRewarded)
            later([loc, clicked](ChartboostEvents& e) {
                if (clicked)
                    e.didClickRewardedVideo.fire(loc);
                else
                    e.didCloseRewardedVideo.fire(loc);
                e.didDismissRewardedVideo.fire(loc);
            });
        else
            later([loc, clicked](ChartboostEvents& e) {
                if (clicked)
                    e.didClickInterstitial.fire(loc);
                else
                    e.didCloseInterstitial.fire(loc);
                e.didDismissInterstitial.fire(loc);
            });
        // Comes after the events are queued. If the app already cached this location while the ad
        // was up, the call is counted but starts nothing.
        if (autocache) cache(showingRewarded, loc);
        return true;
    }

    void poll() {
        // The flag makes didInitialize go out once; caching and showing do not wait for it.
        if (!initialized && now() >= initDue) {
            initialized = true;
            later([](ChartboostEvents& e) { e.didInitialize.fire(true); });
        }
        answerCaches(false);
        answerCaches(true);
        if (!showing) return;
        const double elapsed = now() - shownAt;
        if (showingRewarded) {
            // Checked before the automatic close below, so with both times at 5 seconds the video
            // completes first and then closes. A video closed earlier sends no completion event.
            if (!completed && elapsed >= behaviour.rewardSeconds) {
                completed = true;
                const std::string loc = showingLocation;
                later([loc](ChartboostEvents& e) { e.didCompleteRewardedVideo.fire(loc, 10); });
            }
            // Adding 0.999 before the cut to int rounds up: 3.8 seconds left gives 4.799 and shows
            // 4, while exactly 3 left gives 3.999 and shows 3.
            screen.setCountdown(completed ? "Reward earned - close the ad"
                                          : "Reward in " +
                                                std::to_string(static_cast<int>(
                                                    behaviour.rewardSeconds - elapsed + 0.999)) +
                                                " s");
        }
        // Zero or a negative value turns the automatic close off, and the ad then waits for a tap
        // or a call.
        if (behaviour.autoCloseSeconds > 0 && elapsed >= behaviour.autoCloseSeconds) finish(false);
    }
};

}  // namespace detail

Chartboost::Chartboost(Engine& engine, AdNetworkBehaviour behaviour)
    : core_(std::make_shared<detail::ChartboostCore>(engine, behaviour)) {
    // Start-up takes the load delay but at most 0.2 seconds: a delay of 1.5 gives 0.2, and a delay
    // of 0 is due at the first poll.
    core_->initDue = core_->now() + std::min(behaviour.loadDelaySeconds, 0.2f);
}

// Drops the one lasting owner of the core; events still queued then find their weak pointer empty.
Chartboost::~Chartboost() = default;

ChartboostEvents& Chartboost::events() {
    return core_->events;
}

// A live reference. New reward and auto-close times reach even the ad on screen, because poll
// reads them each time.
AdNetworkBehaviour& Chartboost::behaviour() {
    return core_->behaviour;
}

void Chartboost::setAutoCacheAds(bool on) {
    core_->autocache = on;
}

bool Chartboost::getAutoCacheAds() const {
    return core_->autocache;
}

void Chartboost::setCoppa(bool childDirected) {
    core_->coppa = childDirected;
}

bool Chartboost::coppa() const {
    return core_->coppa;
}

bool Chartboost::lastCacheCoppa() const {
    return core_->lastCacheCoppa;
}

bool Chartboost::isInitialized() const {
    return core_->initialized;
}

std::string Chartboost::getSdkVersion() const {
    return "8.4.2-sim";
}

// Looks up with find so that asking about an unknown location creates no slot. False while the
// cache is under way and again once the ad is shown.
bool Chartboost::hasInterstitial(const std::string& location) const {
    auto it = core_->interstitials.find(location);
    return it != core_->interstitials.end() && it->second.cached;
}

void Chartboost::cacheInterstitial(const std::string& location) {
    core_->cache(false, location);
}

void Chartboost::showInterstitial(const std::string& location) {
    core_->show(false, location);
}

bool Chartboost::hasRewardedVideo(const std::string& location) const {
    auto it = core_->rewarded.find(location);
    return it != core_->rewarded.end() && it->second.cached;
}

void Chartboost::cacheRewardedVideo(const std::string& location) {
    core_->cache(true, location);
}

void Chartboost::showRewardedVideo(const std::string& location) {
    core_->show(true, location);
}

// Includes the calls made by show for an uncached location and by automatic caching.
int Chartboost::cacheRequests(bool rewarded) const {
    return rewarded ? core_->rewardedCacheCalls : core_->interstitialCacheCalls;
}

bool Chartboost::adShowing() const {
    return core_->showing;
}

bool Chartboost::closeShownAd() {
    return core_->finish(false);
}

bool Chartboost::clickShownAd() {
    return core_->finish(true);
}

void Chartboost::pollHost(Engine&) {
    core_->poll();
}

}  // namespace pl
