/*
 * Turns the quoted includes of a source tree into a graph of folders and searches it for a loop.
 * readIncludes passes both a file's own path and the names it includes through folderOf, so the
 * two ends of an edge are named alike. findCycle then walks the finished graph depth first,
 * without touching the disk, and no state is kept between calls.
 */
#include "tests/house/include_graph.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <string_view>

namespace pellora::house {

std::string folderOf(const std::string& path) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    std::filesystem::path out;
    for (const auto& part : dir) {
        if (part == "internal") break;
        out /= part;
    }
    return out.generic_string();
}

namespace {

// The quoted name of an `#include "name"` line, or empty.
std::string quotedInclude(std::string_view line) {
    auto skipSpace = [&] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
    };
    skipSpace();
    if (!line.starts_with('#')) return {};
    line.remove_prefix(1);
    skipSpace();
    if (!line.starts_with("include")) return {};
    line.remove_prefix(7);
    skipSpace();
    if (!line.starts_with('"')) return {};
    line.remove_prefix(1);
    const auto end = line.find('"');
    return end == std::string_view::npos ? std::string() : std::string(line.substr(0, end));
}

}  // namespace

FolderGraph readIncludes(const std::filesystem::path& root, const std::vector<std::string>& tops) {
    FolderGraph graph;
    for (const std::string& top : tops) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string from =
                folderOf(std::filesystem::relative(entry.path(), root).generic_string());
            // Makes the entry even when the folder includes nothing, so every folder with sources
            // is a node.
            graph[from];
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                const std::string to = folderOf(quotedInclude(line));
                // Edges inside a folder are left out, as findCycle would report one as a cycle.
                // Empty covers lines that are no quoted include and headers named without a
                // folder.
                if (!to.empty() && to != from) graph[from].insert(to);
            }
        }
    }
    return graph;
}

std::vector<std::string> findCycle(const FolderGraph& graph) {
    enum State { kNew, kOnPath, kDone };
    std::map<std::string, State> state;
    std::vector<std::string> path;
    std::vector<std::string> cycle;
    std::function<bool(const std::string&)> visit = [&](const std::string& node) {
        state[node] = kOnPath;
        path.push_back(node);
        if (auto it = graph.find(node); it != graph.end()) {
            for (const std::string& next : it->second) {
                // A folder not seen yet gets state 0, which is kNew, so kNew has to stay the first
                // enumerator.
                if (state[next] == kOnPath) {
                    // With app, ads on the path and app next, the cycle is app, ads, app.
                    auto start = std::find(path.begin(), path.end(), next);
                    cycle.assign(start, path.end());
                    cycle.push_back(next);
                    return true;
                }
                if (state[next] == kNew && visit(next)) return true;
            }
        }
        // Reached only when nothing below node closes a cycle; kDone keeps a folder reached by two
        // ways from being walked again or taken for a cycle.
        path.pop_back();
        state[node] = kDone;
        return false;
    };
    for (const auto& [node, edges] : graph)
        if (state[node] == kNew && visit(node)) return cycle;
    return {};
}

}  // namespace pellora::house
