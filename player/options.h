#pragma once
// The player's command line.

#include <optional>
#include <string>
#include <vector>

namespace pellora {

struct Options {
    bool headless = false;
    std::string script;  // --script FILE
    std::string tour;    // --tour DIR
    std::uint64_t seed = 12345;
    int screenWidth = 0;  // 0: the default for the mode
    int screenHeight = 0;
    std::string dataDir;            // --data-dir DIR: DIR/data and DIR/cache
    std::string settings;           // --settings FILE
    std::vector<std::string> sets;  // --set KEY=VALUE
    int frames = -1;      // --frames N: stop after N frames (headless default: run the script)
    float fps = 60;       // headless frame rate
    std::string logFile;  // --log FILE
};

// Parses argv. On bad usage returns nullopt with `error` set (exit status 2); on --help returns
// nullopt with `error` empty and the help text in `help`.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error, std::string& help);

}  // namespace pellora
