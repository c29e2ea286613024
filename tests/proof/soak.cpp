// The soak: the app as the player builds it, headless with the null renderer, driven for N
// frames of 1/60 s by a seeded random player who opens creatures from the grids, drops them,
// taps the screen, collects jewels, unlocks, takes photos, watches rewarded ads, meets failing
// and filling ads, sends the app to the background and back and reloads the first scene.
//
//   pellora_soak --frames N --seed S
//
// After warm-up, resident memory (its median) may grow by at most 2 MB, with no peak past twice
// that level, and the counts of live objects,
// handles, routines, scheduled calls and tweens must stay flat; the point total saved in the
// preference store must equal what the run paid in and out. Exit status 0 when all hold.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "content/creature_catalogue.h"
#include "game/OyunYoneticisi.h"
#include "platform/core/heap_policy.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui_events.h"
#include "scenes/play_screen.h"
#include "tests/proof/app_harness.h"

namespace pellora::proof {
namespace {

struct Sample {
    int frame = 0;
    long rssKb = 0;
    std::size_t objects = 0, handles = 0, routines = 0, calls = 0;
    int tweens = 0;
};

long residentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Buttons a player presses, by name; a name that is not shown at the moment is skipped.
const std::vector<std::string> kButtons = {
    "AnimalsButton",
    "FishesButton",
    "BirakButton",
    "GeriButton",
    "ResetButton",
    "MagnetButton",
    "MagnetOffButton",
    "SolMenuButton",
    "AltMenuButton",
    "UcanButton",
    "BonusCoinButton",
    "GetCoinButton",
    "GetCoinX2Button",
    "AnimalUnlockPointsButton",
    "AnimalUnlockAdButton",
    "AnimalUnlockCloseButton",
    "FishUnlockPointsButton",
    "FishUnlockAdButton",
    "FishUnlockCloseButton",
    "BonusUcanButton",
    "BonusSagButton",
    "BonusSolButton",
    "BonusCloseButton",
    "TakePhotoButton",
    "BuyutButton",
    "KucultButton",
    "StartButton",
    "AdsClose",
    "AdsOpen",
    "QuelvoBanner",
};

// The way to a creature and back, pressed more often than the rest.
const std::vector<std::string> kFlow = {
    "AnimalsButton",
    "FishesButton",
    "BirakButton",
    "GeriButton",
    "AnimalUnlockPointsButton",
    "FishUnlockPointsButton",
    "GetCoinButton",
    "StartButton",
    "AdsClose",
};

class RandomPlayer {
  public:
    RandomPlayer(AppHarness& app, std::uint64_t seed) : app_(app), rng_(seed) {}

    // What the player does before a frame: maybe a finger goes down or up, the app goes to the
    // background or comes back, or the first scene is loaded again. False while the app is in
    // the background, where it gets no frames.
    bool step() {
        pl::Engine& e = app_.engine();
        auto& input = e.services().get<pl::Input>();
        if (background_ > 0) {
            if (--background_ == 0) e.setApplicationPaused(false);
            return background_ == 0;
        }
        if (fingerDown_ > 0) {
            if (--fingerDown_ == 0) input.feedTouch(0, pl::TouchPhase::Ended, at_.x, at_.y);
            return true;
        }
        const double roll = uniform();
        if (roll < 0.0004) {  // about every 40 s: the phone's home button, and back later
            e.setApplicationPaused(true);
            background_ = 1 + static_cast<int>(pick(300));
            ++stats.pauses;
            return false;
        } else if (roll < 0.0006) {  // about every 80 s: the first scene again
            // As a player can: not while a full-screen ad covers the controls. (A reload under
            // the in-house interstitial would leave the game clock stopped: its close control
            // goes with the old scene.)
            const AppManager* m = app_.app();
            if (m && !m->gecisReklamiAcikMi && e.time().timeScale() > 0) {
                e.loadScene(0);
                ++stats.reloads;
            }
        } else if (roll < 0.05) {  // three presses a second
            const double what = uniform();
            if (what < 0.3)
                pressNamed(kButtons[pick(kButtons.size())]);
            else if (what < 0.55)
                pressNamed(kFlow[pick(kFlow.size())]);
            else if (what < 0.7)
                pressJewel();
            else if (what < 0.8)
                pressNamed((uniform() < 0.5 ? "AnimalButton" : "FishButton") +
                           std::to_string(pick(uniform() < 0.5 ? 39 : 48)));
            else
                press({static_cast<float>(uniform() * e.screen().width),
                       static_cast<float>(uniform() * e.screen().height)});
        }
        return true;
    }

    struct Stats {
        int presses = 0, pauses = 0, reloads = 0;
    } stats;

  private:
    double uniform() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
    std::size_t pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    }

    void pressNamed(const std::string& name) {
        pl::GameObject* o = app_.engine().find(name);
        pl::Vec2 centre;
        if (o && pl::UiEvents::screenCentreOf(*o, centre)) press(centre);
    }
    // A tap on the screen where a jewel is: the creature goes after it.
    void pressJewel() {
        pl::Engine& e = app_.engine();
        const std::vector<pl::GameObject*> jewels = e.findAllWithTag("jewel");
        const pl::Camera* cam = pl::Camera::main(e);
        if (jewels.empty() || !cam) return;
        const pl::Vec3 p = cam->worldToScreenPoint(jewels[pick(jewels.size())]->position());
        if (p.z > 0 && p.x >= 0 && p.y >= 0 && p.x < e.screen().width && p.y < e.screen().height)
            press({p.x, p.y});
    }

    void press(pl::Vec2 at) {
        at_ = at;
        app_.engine().services().get<pl::Input>().feedTouch(0, pl::TouchPhase::Began, at.x, at.y);
        fingerDown_ = 1 + static_cast<int>(pick(6));  // taps and short holds
        ++stats.presses;
    }

    AppHarness& app_;
    std::mt19937_64 rng_;
    int fingerDown_ = 0;
    int background_ = 0;  // steps left in the background
    pl::Vec2 at_;
};

// Follows the in-memory total of every play screen and sorts each change into a kind.
class PointBook {
  public:
    explicit PointBook(std::set<int> prices) : prices_(std::move(prices)) {}

    void observe(pl::Engine& e) {
        pl::GameObject* scene = e.findWithTag("sceneObj");
        OyunYoneticisi* oy = scene ? scene->getComponent<OyunYoneticisi>() : nullptr;
        if (!oy) return;
        const pl::Ref<OyunYoneticisi> ref(oy);
        if (ref != current_) {  // a new play screen: it reads the saved total when it starts
            current_ = ref;
            settle_ = 3;
            return;
        }
        if (settle_ > 0) {
            if (--settle_ == 0 && started_ && oy->toplamPuan != last_) ++lost;
            if (settle_ == 0) {
                if (!started_) start = oy->toplamPuan;
                started_ = true;
                last_ = oy->toplamPuan;
            }
            return;
        }
        const int delta = oy->toplamPuan - last_;
        last_ = oy->toplamPuan;
        if (delta > 0) {
            paidIn += delta;
            ++gains;
        } else if (delta < 0) {
            paidOut += -delta;
            ++spends;
            if (!prices_.count(-delta)) ++oddSpends;
        }
    }

    long start = 0, paidIn = 0, paidOut = 0;
    int gains = 0, spends = 0, oddSpends = 0, lost = 0;

  private:
    std::set<int> prices_;
    pl::Ref<OyunYoneticisi> current_;
    int settle_ = 0;
    bool started_ = false;
    int last_ = 0;
};

Sample sample(AppHarness& app, int frame) {
    pl::Engine& e = app.engine();
    Sample s;
    s.frame = frame;
    s.rssKb = residentKb();
    s.objects = e.objectCount();
    s.handles = e.table().liveCount();
    s.routines = e.routines().count();
    s.calls = e.calls().count();
    if (auto* t = e.services().find<pl::Tweens>()) s.tweens = t->activeCount();
    return s;
}

// Flat: the later half of the samples after warm-up is no higher than the earlier half (beyond
// a small margin) and nothing climbs past twice what warm-up reached.
template <class F>
bool flat(const std::vector<Sample>& warm, const std::vector<Sample>& after, F value,
          const char* name, bool spikesAllowed = false) {
    double warmMax = 0;
    for (const Sample& s : warm)
        warmMax = std::max(warmMax, static_cast<double>(value(s)));
    double afterMax = 0, early = 0, late = 0;
    const std::size_t half = after.size() / 2;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const double v = static_cast<double>(value(after[i]));
        afterMax = std::max(afterMax, v);
        (i < half ? early : late) += v;
    }
    early /= std::max<std::size_t>(half, 1);
    late /= std::max<std::size_t>(after.size() - half, 1);
    const bool bounded = spikesAllowed || afterMax <= 2 * warmMax + 16;
    const bool noTrend = late <= early * 1.10 + 8;
    std::printf(
        "soak: %-9s warm-up max %8.0f, after max %8.0f, early mean %9.1f, late mean %9.1f %s\n",
        name, warmMax, afterMax, early, late, bounded && noTrend ? "flat" : "GROWS");
    return bounded && noTrend;
}

int run(int frames, std::uint64_t seed) {
    const auto dir = freshFolder("soak-" + std::to_string(seed));
    std::set<int> prices;
    long expected = 0;
    bool ok = true;
    std::vector<Sample> samples;
    RandomPlayer::Stats played;
    {
        AppOptions o;
        o.seed = seed;
        // Every other ad load fails; shown ads close by themselves after two seconds.
        o.sets = {"adFailuresInARow=1", "adLoadDelay=0.5", "adAutoCloseSeconds=2",
                  "adConfigHost=file:content/ads", "adFeedHost=file:content/ads"};
        AppHarness app(dir, std::move(o));
        for (const auto& c : play::playCatalogue(app.engine()).creatures)
            if (c.price > 0) prices.insert(c.price);
        PointBook points(prices);
        RandomPlayer player(app, seed);
        const int every = std::max(frames / 120, 60);
        for (int f = 0; f < frames;) {
            if (!player.step()) continue;
            app.frame();
            ++f;
            points.observe(app.engine());
            if (f % every == 0) samples.push_back(sample(app, f));
        }
        samples.push_back(sample(app, frames));
        played = player.stats;
        std::printf(
            "soak: %d frames (%.1f min of play), seed %llu: %d presses, %d trips to the "
            "background, %d reloads; longest frame %.2f ms\n",
            frames, frames / 3600.0, static_cast<unsigned long long>(seed), played.presses,
            played.pauses, played.reloads, app.maxFrameMs());
        std::printf(
            "soak: points start %ld, paid in %ld (%d times), paid out %ld (%d unlocks, %d "
            "not a price), %d changed across a reload\n",
            points.start, points.paidIn, points.gains, points.paidOut, points.spends,
            points.oddSpends, points.lost);
        ok = ok && points.oddSpends == 0 && points.lost == 0;
        expected = points.start + points.paidIn - points.paidOut;
    }
    // The saved total, read back from the store file once the app has closed it.
    {
        pl::Log log;
        std::unique_ptr<pl::Prefs> reopened =
            pl::SqlitePrefs::open((dir / "data" / "prefs.sqlite").string(), log);
        const long saved = reopened ? reopened->getInt("toplamPuan", 0) : -1;
        std::printf("soak: saved toplamPuan %ld, expected %ld %s\n", saved, expected,
                    saved == expected ? "ok" : "MISMATCH");
        ok = ok && saved == expected;
    }

    // Warm-up: the first fifth (at least a minute of play).
    const int warmFrames = std::max(frames / 5, std::min(frames / 2, 3600));
    std::vector<Sample> warm, after;
    for (const Sample& s : samples)
        (s.frame <= warmFrames ? warm : after).push_back(s);
    if (after.size() < 4) {
        std::printf("soak: too few samples after warm-up\n");
        return 1;
    }
    // Resident memory as it usually stands, the median of the samples, over the first and the
    // second half after warm-up: a leak moves it; a photo being written (the screen read back,
    // then encoded: 10-25 MB for a moment, returned when done) does not. Peaks are bounded
    // apart, as the counts below are: none past twice the usual level.
    auto medianRss = [](std::vector<Sample>::const_iterator from,
                        std::vector<Sample>::const_iterator to) {
        std::vector<long> v;
        for (auto it = from; it != to; ++it)
            v.push_back(it->rssKb);
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const auto middle = after.begin() + static_cast<std::ptrdiff_t>(after.size() / 2);
    const long early = medianRss(after.begin(), middle), late = medianRss(middle, after.end());
    long rssMax = 0;
    for (const Sample& s : after)
        rssMax = std::max(rssMax, s.rssKb);
    const long growth = late - early;
    const bool peaksBounded = rssMax <= 2 * early;
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer holds freed memory back for a while, so resident memory says little here;
    // scripts/soak checks it on a release build.
    const bool memoryCounts = false;
#else
    const bool memoryCounts = true;
#endif
    std::printf(
        "soak: resident memory %ld kB after warm-up, %ld kB late: %+ld kB %s; highest %ld kB %s\n",
        early, late, growth,
        !memoryCounts    ? "(not judged under the sanitizer)"
        : growth <= 2048 ? "ok"
                         : "OVER 2 MB",
        rssMax, !memoryCounts || peaksBounded ? "" : "PAST TWICE THAT");
    ok = ok && (!memoryCounts || (growth <= 2048 && peaksBounded));
    ok = flat(
             warm, after, [](const Sample& s) { return s.objects; }, "objects") &&
         ok;
    ok = flat(
             warm, after, [](const Sample& s) { return s.handles; }, "handles") &&
         ok;
    ok = flat(
             // Jewels the magnet gathered are collected together, each burst running two
             // routines for four seconds: a spike that passes, so only the trend is judged.
             warm, after, [](const Sample& s) { return s.routines; }, "routines", true) &&
         ok;
    ok = flat(
             warm, after, [](const Sample& s) { return s.calls; }, "calls") &&
         ok;
    ok = flat(
             warm, after, [](const Sample& s) { return s.tweens; }, "tweens") &&
         ok;
    std::filesystem::remove_all(dir);
    std::printf("soak: %s\n", ok ? "passed" : "FAILED");
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace pellora::proof

int main(int argc, char** argv) {
    pl::returnLargeBlocksToTheSystem();  // as the player does
    int frames = 216000;
    std::uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frames") == 0)
            frames = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        else {
            std::fprintf(stderr, "usage: pellora_soak [--frames N] [--seed S]\n");
            return 2;
        }
    }
    if (frames < 600) {
        std::fprintf(stderr, "pellora_soak: at least 600 frames\n");
        return 2;
    }
    return pellora::proof::run(frames, seed);
}
