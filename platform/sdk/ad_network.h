#pragma once
// How the simulated ad networks behave: whether they fill a request, how long a load takes, how
// many loads fail before one fills, and when a shown test ad closes by itself. Read from the
// player's settings ("adFill", "adLoadDelay", "adFailuresInARow", "adAutoCloseSeconds",
// "adRewardSeconds"); tests change the fields at run time.
//
// Nothing here talks to a network: a "load" is a timer and a decision.

#include <map>
#include <string>

namespace pl {

class Settings;

struct AdNetworkBehaviour {
    bool fill = true;                 // false: every load fails with "no fill"
    float loadDelaySeconds = 0.5f;    // real seconds from a load request to its answer
    int failuresInARow = 0;           // loads that fail before one fills; the pattern repeats
    float autoCloseSeconds = 0;       // real seconds a shown full-screen ad stays; 0: until closed
    float rewardSeconds = 2;          // real seconds a rewarded ad plays before its reward
    float bannerRefreshSeconds = 60;  // real seconds between a banner's own reloads
    bool failShows = false;           // tests: showing a loaded full-screen ad fails

    // Reads the settings; a shown ad closes by itself only in headless runs.
    static AdNetworkBehaviour fromSettings(const Settings& settings, bool headless);
};

// Decides, per ad unit or location, which loads fill: `failuresInARow` failures, then a fill,
// then again.
class FillPlan {
  public:
    // True when this load of `key` fills.
    bool nextFills(const AdNetworkBehaviour& b, const std::string& key);
    void reset() { streak_.clear(); }

  private:
    std::map<std::string, int> streak_;  // failures so far in the current run of `key`
};

}  // namespace pl
