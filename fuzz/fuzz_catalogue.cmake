# The creature catalogue as the play screen and the generator read it.
add_library(fuzz_catalogue_reader STATIC ${PELLORA_ROOT}/content/creature_catalogue.cpp)
target_include_directories(fuzz_catalogue_reader PUBLIC ${PELLORA_ROOT})
target_link_libraries(fuzz_catalogue_reader PUBLIC pl_core pl_json pl_math)
fuzz_target(fuzz_catalogue fuzz_catalogue.cpp fuzz_catalogue_reader)
