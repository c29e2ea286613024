# CLI11 for the web build: the header-only target WebDependencies.cmake made.
