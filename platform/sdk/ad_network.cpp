/*
 * Turns player settings into ad behaviour, with negative numbers raised to 0, and decides for each
 * key which loads fill.
 */
#include "platform/sdk/ad_network.h"

#include "platform/core/settings.h"

namespace pl {

AdNetworkBehaviour AdNetworkBehaviour::fromSettings(const Settings& s, bool headless) {
    AdNetworkBehaviour b;
    b.fill = s.getBool("adFill", b.fill);
    b.loadDelaySeconds = s.getFloat("adLoadDelay", b.loadDelaySeconds);
    if (b.loadDelaySeconds < 0) b.loadDelaySeconds = 0;
    b.failuresInARow = s.getInt("adFailuresInARow", b.failuresInARow);
    if (b.failuresInARow < 0) b.failuresInARow = 0;
    b.rewardSeconds = s.getFloat("adRewardSeconds", b.rewardSeconds);
    if (b.rewardSeconds < 0) b.rewardSeconds = 0;
    b.autoCloseSeconds = headless ? s.getFloat("adAutoCloseSeconds", 3) : 0;
    if (b.autoCloseSeconds < 0) b.autoCloseSeconds = 0;
    return b;
}

bool FillPlan::nextFills(const AdNetworkBehaviour& b, const std::string& key) {
    if (!b.fill) return false;
    // A new key starts at 0. With failuresInARow 2 a key's loads fail, fail, fill, and the reset
    // repeats the pattern; with fill off the count stands still.
    int& streak = streak_[key];
    if (streak < b.failuresInARow) {
        ++streak;
        return false;
    }
    streak = 0;
    return true;
}

}  // namespace pl
