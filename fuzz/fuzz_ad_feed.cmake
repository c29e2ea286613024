# The in-house feed as QuelvoAdManager reads it (the parsers library comes from fuzz_ad_config).
if(NOT TARGET fuzz_ad_parsers)
  add_library(fuzz_ad_parsers STATIC ${PELLORA_ROOT}/app/ad_config.cpp ${PELLORA_ROOT}/ads/ad_feed.cpp)
  target_include_directories(fuzz_ad_parsers PUBLIC ${PELLORA_ROOT})
  target_link_libraries(fuzz_ad_parsers PUBLIC pl_core pl_json)
endif()
fuzz_target(fuzz_ad_feed fuzz_ad_feed.cpp fuzz_ad_parsers)
