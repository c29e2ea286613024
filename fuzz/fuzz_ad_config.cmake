# The ad configuration and the in-house feed as the app reads them: the very parsers that
# AppManager and QuelvoAdManager call, built on their own.
if(NOT TARGET fuzz_ad_parsers)
  add_library(fuzz_ad_parsers STATIC ${PELLORA_ROOT}/app/ad_config.cpp ${PELLORA_ROOT}/ads/ad_feed.cpp)
  target_include_directories(fuzz_ad_parsers PUBLIC ${PELLORA_ROOT})
  target_link_libraries(fuzz_ad_parsers PUBLIC pl_core pl_json)
endif()
fuzz_target(fuzz_ad_config fuzz_ad_config.cpp fuzz_ad_parsers)
