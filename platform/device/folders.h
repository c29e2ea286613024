#pragma once
// The app's folders: persistent data (preferences, numbered photos) and the temporary cache (the
// shared photo), from the XDG base folders or under one root given with --data-dir; and the
// shipped content (the creature catalogue, the sample ads), read only: beside the executable
// when installed (PREFIX/bin/pellora reads PREFIX/share/pellora/content), else the source tree
// the program was built from.

#include <string>

namespace pl {

class Log;

// The content folder for a program at `executable`: EXE/../../share/pellora/content when it
// holds "creatures.json" (an installed program), else `builtIn`.
std::string contentFolderFor(const std::string& executable, const std::string& builtIn);
// The content folder of this program (read from /proc/self/exe), else the source tree's.
std::string shippedContentFolder();

struct Folders {
    std::string data;   // persistent data, no trailing slash
    std::string cache;  // temporary cache, no trailing slash
    // The shipped content ("creatures.json", "ads/"), read only; no trailing slash.
    std::string content = shippedContentFolder();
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
// The content folder is shippedContentFolder().
// A folder that cannot be created is logged ("folders: ...") and replaced by a fresh private
// folder under the system's temporary folder.
Folders resolveFolders(const FolderEnvironment& env, const std::string& dataDirRoot, Log& log);

}  // namespace pl
