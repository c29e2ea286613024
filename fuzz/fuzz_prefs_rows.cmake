# The preference store over rows of every kind and value type, on a real SQLite file.
add_subdirectory(${PELLORA_ROOT}/platform/prefs platform/prefs)
fuzz_target(fuzz_prefs_rows fuzz_prefs_rows.cpp pl_prefs SQLite::SQLite3)
