# The in-house feed as QuelvoAdManager reads it.
fuzz_target(fuzz_ad_feed fuzz_ad_feed.cpp fuzz_ad_parsers)
