# The link check of the device services, as every opened link goes through it.
fuzz_target(fuzz_links fuzz_links.cpp pl_device)
