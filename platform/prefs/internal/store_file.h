#pragma once
// File-system steps around the preference file: its folder, and moving an unusable file aside
// together with the journal files SQLite keeps next to it.

#include <string>

namespace pl {

// Creates the folder that holds `path` when it is missing. False with `error` set when it cannot.
bool makeParentFolder(const std::string& path, std::string& error);

// True when something other than a regular file (or a link to one) is at `path`, e.g. a folder;
// `what` then names it. False when `path` is a file or nothing.
bool somethingElseAt(const std::string& path, std::string& what);

// Renames `path` to a free name "<path>.corrupt-<UTC time>[-N]" and returns that name. Its "-wal",
// "-shm" and "-journal" files move along: left behind, a write-ahead log would be replayed into
// the fresh store. Empty with `error` set when the file (or a journal file) cannot be moved.
std::string moveAside(const std::string& path, std::string& error);

}  // namespace pl
