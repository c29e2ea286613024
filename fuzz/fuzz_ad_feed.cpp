// The in-house ad feed as the app reads it: any body gives, per kind, link and refresh lists at
// least as long as the picture list, or nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ads/ad_feed.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static pl::Log* log = [] {
        auto* l = new pl::Log;
        l->setStderr(false);
        return l;
    }();
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    for (pellora::AdFeedKind kind : {pellora::AdFeedKind::Banner, pellora::AdFeedKind::Gecis}) {
        const auto side = pellora::parseAdFeed(body, "com.pellora.animals3d", kind, log);
        if (!side) continue;
        if (side->links.size() < side->pictures.size()) __builtin_trap();
        if (side->counts.size() < side->pictures.size()) __builtin_trap();
    }
    return 0;
}
