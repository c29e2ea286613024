#pragma once
// The folders of the source tree and which folders' headers each one includes, read from the
// #include "..." lines, for the check that the arrows between folders run one way.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pellora::house {

// The folder a source path (relative to the root) belongs to: its directory, with an
// "internal" component and what follows dropped, since a service's internals are the service.
std::string folderOf(const std::string& path);

// folder -> the other folders it includes.
using FolderGraph = std::map<std::string, std::set<std::string>>;

// Reads every .h and .cpp below root/<top> for each top folder.
FolderGraph readIncludes(const std::filesystem::path& root, const std::vector<std::string>& tops);

// The folders on one cycle ("app", "ads", "app"), or empty when the arrows run one way.
std::vector<std::string> findCycle(const FolderGraph& graph);

}  // namespace pellora::house
