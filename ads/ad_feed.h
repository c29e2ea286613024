#pragma once
// The in-house ad feed ("/quelvoAd.txt") as the app reads it: one JSON object keyed by app
// package identifiers; this app's member lists the banners and the interstitials, each kind by
// its own keys. Pure: the text in, one kind's lists out, so the fetch and its tests and fuzzing
// read the feed the same way.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pl {
class Log;
}

namespace pellora {

enum class AdFeedKind { Banner, Gecis };

// Pictures one kind of the feed may list; the rest are ignored (logged), so a hostile feed cannot
// make the app download and keep hundreds of pictures.
inline constexpr int kMaxAdFeedPictures = 8;

// One kind of the feed: "bannerImg", "bannerUrl", "bannerRefreshSecond", "bannerRandom" or the
// "gecis..." keys.
struct AdFeedSide {
    std::vector<std::string> pictures;  // picture link of each ad; its length is the ad count
    std::vector<std::string> links;     // at least as long as `pictures`; missing ones empty
    std::vector<int> counts;            // at least as long as `pictures`; missing ones 0
    int random = 0;                     // 1: chosen at random, else in turn
};

// Reads one kind from the member for `packageId`. Nothing when the body is not JSON or the
// member is not an object with members; a member without this kind's keys gives empty lists. A bad
// body gets one "json: ..." line on `log` when given. Only the first kMaxAdFeedPictures pictures
// are kept (links and counts are text, they stay); more get one "qv: ..." line.
std::optional<AdFeedSide> parseAdFeed(std::string_view body, std::string_view packageId,
                                      AdFeedKind kind, pl::Log* log = nullptr);

}  // namespace pellora
