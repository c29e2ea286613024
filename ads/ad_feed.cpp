/*
 * Turns the feed text into one kind's lists: it finds the app's member, picks the keys of the
 * asked kind and copies their values out. Links and refresh counts belong to a picture by index,
 * so both lists are sized before they are filled.
 */
#include "ads/ad_feed.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/json/json_node.h"

namespace pellora {

std::optional<AdFeedSide> parseAdFeed(std::string_view body, std::string_view packageId,
                                      AdFeedKind kind, pl::Log* log) {
    const pl::JsonNode member = pl::JsonNode::parse(body, log)[packageId];
    // An empty object counts as no entry, so the caller gets nullopt and not a side with empty
    // lists.
    if (!member.isObject() || member.count() == 0) return std::nullopt;
    const bool banner = kind == AdFeedKind::Banner;
    const pl::JsonNode img = member[banner ? "bannerImg" : "gecisImg"];
    const pl::JsonNode links = member[banner ? "bannerUrl" : "gecisUrl"];
    const pl::JsonNode refresh = member[banner ? "bannerRefreshSecond" : "gecisRefreshSayisi"];

    AdFeedSide side;
    side.pictures = img.asTextArray();
    const std::size_t pictures = side.pictures.size();
    // Link and refresh lists are at least as long as the picture list: a missing link opens
    // nothing and a missing refresh counts as 0.
    side.links.resize(std::max(pictures, static_cast<std::size_t>(links.count())));
    side.counts.resize(std::max(pictures, static_cast<std::size_t>(refresh.count())), 0);
    // Cannot run past the end, as the list was sized to at least links.count(). Three pictures
    // with one link give three entries, the last two empty.
    for (int i = 0; i < links.count(); ++i)
        side.links[static_cast<std::size_t>(i)] = links[i].toText();
    for (int i = 0; i < refresh.count(); ++i)
        side.counts[static_cast<std::size_t>(i)] = refresh[i].toInt();
    side.random = member[banner ? "bannerRandom" : "gecisRandom"].toInt();
    const auto cap = static_cast<std::size_t>(kMaxAdFeedPictures);
    if (pictures > cap) {
        if (log)
            log->write("qv: the feed lists " + std::to_string(pictures) +
                       (banner ? " banner" : " interstitial") + " pictures; the first " +
                       std::to_string(cap) + " are used, the rest ignored");
        // Only the tail is cut, so the kept pictures still match their links and counts by index.
        side.pictures.resize(cap);
    }
    return side;
}

}  // namespace pellora
