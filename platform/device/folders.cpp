/*
 * Picks the data, cache and content folders from an explicit root, the environment or the
 * executable's location. `resolveFolders` works out the wanted data and cache paths first, then
 * tries to create each, and turns to a temporary folder when that fails. An empty path means that
 * no usable base was found, so it is tested before a suffix is added.
 */
#include "platform/device/folders.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/device/files.h"

#ifndef PELLORA_CONTENT_DIR
#define PELLORA_CONTENT_DIR "content"
#endif

namespace pl {
namespace {

std::string env(const char* name) {
    // An unset variable reads the same as an empty one.
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string withoutTrailingSlash(std::string path) {
    // A lone "/" is kept, so the root never turns into an empty path.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The XDG rule: a base folder given as a relative path is ignored.
std::string baseFolder(const std::string& xdg, const std::string& home, const char* fallback) {
    if (!xdg.empty() && xdg.front() == '/') return withoutTrailingSlash(xdg);
    if (!home.empty() && home.front() == '/') return withoutTrailingSlash(home) + fallback;
    return "";
}

// A new private folder under the temporary folder; empty when even that fails.
std::string makeTempRoot() {
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty()) base = "/tmp";
    std::string pattern = withoutTrailingSlash(base) + "/pellora-XXXXXX";
    // mkdtemp fills in the X's in place, so `pattern` then holds the real name.
    if (!::mkdtemp(pattern.data())) return "";
    return pattern;
}

}  // namespace

std::string contentFolderFor(const std::string& executable, const std::string& builtIn) {
    if (!executable.empty()) {
        // "/opt/bin/pellora" loses its last two parts and gives "/opt/share/pellora/content".
        const std::filesystem::path installed =
            std::filesystem::path(executable).parent_path().parent_path() / "share" / "pellora" /
            "content";
        std::error_code ec;
        // With an error code passed, an unreadable path counts as not installed instead of
        // throwing.
        if (std::filesystem::is_regular_file(installed / "creatures.json", ec))
            return installed.lexically_normal().string();
    }
    return withoutTrailingSlash(builtIn);
}

std::string shippedContentFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return contentFolderFor(ec ? std::string() : exe.string(), PELLORA_CONTENT_DIR);
}

FolderEnvironment FolderEnvironment::fromProcess() {
    return {env("XDG_DATA_HOME"), env("XDG_CACHE_HOME"), env("HOME")};
}

Folders resolveFolders(const FolderEnvironment& environment, const std::string& dataDirRoot,
                       Log& log) {
    Folders wanted;
    if (!dataDirRoot.empty()) {
        const std::string root = withoutTrailingSlash(dataDirRoot);
        wanted = {root + "/data", root + "/cache"};
    } else {
        const std::string data =
            baseFolder(environment.dataHome, environment.home, "/.local/share");
        const std::string cache = baseFolder(environment.cacheHome, environment.home, "/.cache");
        // An empty base stays empty; adding the suffix would aim at "/pellora" in the root folder.
        wanted = {data.empty() ? "" : data + "/pellora", cache.empty() ? "" : cache + "/pellora"};
    }

    std::string tempRoot;  // made once, shared by both fallbacks
    auto settle = [&](const std::string& path, const char* kind) {
        // This text survives only for an empty path, where `ensureFolder` isn't called to replace
        // it.
        std::string error = "no home folder";
        // Mode 0700 applies to levels created here; existing folders keep their permissions.
        if (!path.empty() && ensureFolder(path, &error, 0700)) return path;
        if (tempRoot.empty()) tempRoot = makeTempRoot();
        const std::string fallback = tempRoot.empty() ? "/tmp" : tempRoot + "/" + kind;
        ensureFolder(fallback, nullptr, 0700);
        log.write(std::string("folders: cannot use ") + kind + " folder " +
                  (path.empty() ? "(none)" : path) + " (" + error + "), using " + fallback);
        return fallback;
    };
    // `content` is already set by its member initializer; only the other two need settling.
    Folders folders;
    folders.data = settle(wanted.data, "data");
    folders.cache = settle(wanted.cache, "cache");
    return folders;
}

}  // namespace pl
