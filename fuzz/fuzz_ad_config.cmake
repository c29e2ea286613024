# The ad configuration as AppManager reads it.
fuzz_target(fuzz_ad_config fuzz_ad_config.cpp fuzz_ad_parsers)
