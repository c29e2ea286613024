#pragma once
// The app's two folders: persistent data (preferences, numbered photos) and the temporary
// cache (the shared photo). From the XDG base folders, or under one root given with --data-dir.

#include <string>

namespace pl {

class Log;

struct Folders {
    std::string data;   // persistent data, no trailing slash
    std::string cache;  // temporary cache, no trailing slash
};

// What the folders are resolved from; fromProcess() reads the environment.
struct FolderEnvironment {
    std::string dataHome;   // XDG_DATA_HOME
    std::string cacheHome;  // XDG_CACHE_HOME
    std::string home;       // HOME
    static FolderEnvironment fromProcess();
};

// DIR/data and DIR/cache when `dataDirRoot` is given; else $XDG_DATA_HOME/pellora (default
// ~/.local/share/pellora) and $XDG_CACHE_HOME/pellora (default ~/.cache/pellora). Creates both.
// A folder that cannot be created is logged ("folders: ...") and replaced by a fresh private
// folder under the system's temporary folder.
Folders resolveFolders(const FolderEnvironment& env, const std::string& dataDirRoot, Log& log);

}  // namespace pl
