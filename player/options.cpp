/*
 * Reads the command line into Options with CLI11, then checks what the library's own validators do
 * not cover. Every failure returns nothing with error set, while a request for help returns
 * nothing with help set; main tells the two apart by whether help is empty.
 */
#include "player/options.h"

#include "platform/core/format.h"

#include <CLI/CLI.hpp>
#include <cmath>

namespace pellora {

std::optional<Options> parseOptions(int argc, char** argv, std::string& error, std::string& help) {
    Options o;
    CLI::App app{"Pellora 3D: the desktop player (a window) and the headless runner"};
    app.add_flag("--headless", o.headless, "run without a window at a fixed frame duration");
    // A missing file is reported as a parse error, before any scenario starts.
    app.add_option("--script", o.script, "run a scenario file")->check(CLI::ExistingFile);
    app.add_option("--tour", o.tour, "run the built-in tour and save screenshots into DIR");
    app.add_option("--seed", o.seed, "seed of the random generator");
    std::string screen;
    app.add_option("--screen", screen, "screen size WxH in pixels");
    auto* dataDir =
        app.add_option("--data-dir", o.dataDir, "persistent data in DIR/data, cache in DIR/cache");
    app.add_option("--settings", o.settings, "settings file (JSON)")->check(CLI::ExistingFile);
    app.add_option("--set", o.sets, "override one setting: KEY=VALUE");
    app.add_option("--frames", o.frames, "stop after N frames");
    std::string fps;
    app.add_option("--fps", fps, "headless frames per second, 1 to 1000");
    app.add_option("--log", o.logFile, "also append the log to FILE");
    try {
        // CallForHelp derives from ParseError, so its handler must come first or a help request
        // would end as an error.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        help = app.help();
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return std::nullopt;
    }
    // An empty folder would quietly mean the real data folder.
    if (dataDir->count() > 0 && o.dataDir.empty()) {
        error = "--data-dir needs a folder, not an empty name";
        return std::nullopt;
    }
    // Without --fps the text is empty and the default in Options stands.
    if (!fps.empty()) {
        // Parsed here: a range check alone lets "nan" through, which stops the clock.
        if (!pl::parseFloat(fps, o.fps) || !std::isfinite(o.fps) || o.fps < 1 || o.fps > 1000) {
            error = "--fps takes a number of frames per second from 1 to 1000, not \"" + fps + "\"";
            return std::nullopt;
        }
    }
    if (!screen.empty()) {
        int w = 0, h = 0;
        char x = 0;
        // For 1080x2340 the three conversions yield 1080, x and 2340. A missing part leaves fewer
        // than three, and each side must be from 16 to 16384.
        if (std::sscanf(screen.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') ||
            w < 16 || h < 16 || w > 16384 || h > 16384) {
            error = "--screen takes WxH, e.g. 1080x2340, not \"" + screen + "\"";
            return std::nullopt;
        }
        o.screenWidth = w;
        o.screenHeight = h;
    }
    // KEY= passes, with an empty value, but =5 has no key and is refused. An empty string fails
    // the find() test first, so front() is not called on it.
    for (const auto& s : o.sets)
        if (s.find('=') == std::string::npos || s.front() == '=') {
            error = "--set takes KEY=VALUE, not \"" + s + "\"";
            return std::nullopt;
        }
    return o;
}

}  // namespace pellora
