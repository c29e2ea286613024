/*
 * Readies the place on disk where a store is to be opened: it creates the parent folder, tells
 * whether something other than a file blocks the path, and renames an unusable file with its
 * journals to a name that is free for all of them. File-system failures come back as text next to
 * a false or empty result, so the caller can log them and fall back.
 */
#include "platform/prefs/internal/store_file.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace pl {
namespace fs = std::filesystem;

namespace {

constexpr const char* kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

// True when anything, even a dangling link, is at `p`.
bool occupied(const fs::path& p) {
    // symlink_status looks at the link itself, and a status that cannot be read differs from
    // not_found, so a doubtful name counts as taken.
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// A name next to `path` that neither the file nor any of its journal files would overwrite.
std::string freeName(const std::string& path) {
    const std::string base = path + ".corrupt-" + utcStamp();
    // The stamp has whole seconds, so a second move within the same second finds the base name
    // taken and gets "-2".
    for (int n = 1;; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        bool free = !occupied(name);
        for (const char* suffix : kJournalSuffixes)
            free = free && !occupied(name + suffix);
        if (free) return name;
    }
}

}  // namespace

bool makeParentFolder(const std::string& path, std::string& error) {
    const fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) return true;
    std::error_code ec;
    if (fs::is_directory(parent, ec)) return true;
    fs::create_directories(parent, ec);
    if (ec) {
        error = "cannot create folder " + parent.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool somethingElseAt(const std::string& path, std::string& what) {
    std::error_code ec;
    // status follows links: a link to a regular file passes, and a dangling one reads as
    // not_found.
    const fs::file_status status = fs::status(path, ec);
    switch (status.type()) {
        case fs::file_type::not_found:
        case fs::file_type::regular:
            return false;
        case fs::file_type::directory:
            what = "a folder is in the way";
            return true;
        default:
            // Pipes, sockets, devices: nothing SQLite can keep a store in (a pipe would even
            // block).
            what = "not a regular file";
            return true;
    }
}

std::string moveAside(const std::string& path, std::string& error) {
    const std::string moved = freeName(path);
    std::error_code ec;
    // The main file goes first: if this fails, its journals are still beside it and nothing has
    // changed.
    fs::rename(path, moved, ec);
    if (ec) {
        error = "cannot rename " + path + " to " + moved + ": " + ec.message();
        return "";
    }
    for (const char* suffix : kJournalSuffixes) {
        const std::string journal = path + suffix;
        if (!occupied(journal)) continue;
        fs::rename(journal, moved + suffix, ec);
        // remove_all overwrites ec, so the next test fails only when the journal could be neither
        // renamed nor deleted.
        if (ec) fs::remove_all(journal, ec);
        if (ec) {
            error = "cannot move " + journal + " out of the way: " + ec.message();
            return "";
        }
    }
    return moved;
}

}  // namespace pl
