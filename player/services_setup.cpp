#include "player/services_setup.h"

#include <cstdlib>
#include <filesystem>

#include "platform/prefs/prefs.h"

namespace pellora {

namespace {

// The persistent-data folder: DIR/data under --data-dir, else the XDG data folder.
std::string dataFolder(const ServiceSetup& setup) {
    if (!setup.dataDir.empty()) return setup.dataDir + "/data";
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/pellora";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/pellora";
    return (std::filesystem::temp_directory_path() / "pellora-data").string();
}

}  // namespace

PlayerServices installServices(pl::Engine& engine, const pl::Settings& settings,
                               const ServiceSetup& setup) {
    engine.services().add(std::make_unique<pl::Settings>(settings));
    PlayerServices out;

    std::unique_ptr<pl::Prefs> prefs =
        pl::SqlitePrefs::open(dataFolder(setup) + "/prefs.sqlite", engine.log());
    out.hooks.prefs = prefs.get();
    engine.services().add(std::move(prefs));
    return out;
}

}  // namespace pellora
