// The folders of the app include each other one way only: no folder includes a folder that
// includes it back, directly or through others.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/house/include_graph.h"

using namespace pellora::house;

namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : " -> ") + n;
    return out;
}

// A small tree of files in a temporary folder.
class Tree {
  public:
    // The process id keeps test processes running side by side apart; what a crashed run left
    // under the same name is removed first.
    Tree()
        : root_(std::filesystem::temp_directory_path() / ("layers_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
    }
    ~Tree() { std::filesystem::remove_all(root_); }
    void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root_ / path).parent_path());
        // The temporary stream is closed at the end of the statement, so the text is in the file
        // before readIncludes opens it.
        std::ofstream(root_ / path) << text;
    }
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
};

}  // namespace

TEST(Layers, FolderOfAFileDropsItsInternals) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"app/AppManager.h", "app"},
        {"platform/prefs/prefs.h", "platform/prefs"},
        {"platform/prefs/internal/sqlite_store.h", "platform/prefs"},
        {"platform/render/internal/gl/gl_api.h", "platform/render"},
        {"content/generator/creature_voices.cpp", "content/generator"},
        {"vector", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(folderOf(c.path), c.folder) << c.path;
}

TEST(Layers, ACycleIsFoundThroughAnyNumberOfFolders) {
    // The last graph is a diamond: d is reached through b and through c, which is no cycle.
    const struct {
        FolderGraph graph;
        bool cycle;
    } cases[] = {
        {{{"app", {"ads"}}, {"ads", {"platform/core"}}, {"platform/core", {}}}, false},
        {{{"app", {"ads"}}, {"ads", {"app"}}}, true},
        {{{"scenes", {"game"}}, {"game", {"view"}}, {"view", {"scenes"}}}, true},
        {{{"a", {"b", "c"}}, {"b", {"d"}}, {"c", {"d"}}, {"d", {}}}, false},
    };
    for (const auto& c : cases) {
        const auto cycle = findCycle(c.graph);
        EXPECT_EQ(!cycle.empty(), c.cycle) << joined(cycle);
        if (!cycle.empty()) {
            EXPECT_EQ(cycle.front(), cycle.back());
        }
    }
}

TEST(Layers, IncludesAreReadFromTheFiles) {
    Tree tree;
    // Of the three includes only app/shell.h gives an edge: ads/feed.h stays in its own folder and
    // string is not quoted.
    tree.write("ads/feed.cpp",
               "#include \"ads/feed.h\"\n#include <string>\n#include \"app/shell.h\"\n");
    // Blanks around the # and a trailing comment are allowed, and ads/internal counts as ads,
    // which closes the cycle.
    tree.write("app/shell.cpp", "  #  include \"ads/internal/feed_parse.h\" // a comment\n");
    // Neither .h nor .cpp, so game must not show up among the folders that app includes.
    tree.write("app/notes.txt", "#include \"game/x.h\"\n");
    const FolderGraph graph = readIncludes(tree.root(), {"ads", "app"});
    EXPECT_EQ(graph.at("ads"), std::set<std::string>{"app"});
    EXPECT_EQ(graph.at("app"), std::set<std::string>{"ads"});
    // The search starts from the first key in map order, ads, so the text of the cycle is fixed.
    EXPECT_EQ(joined(findCycle(graph)), "ads -> app -> ads");
}

TEST(Layers, TheAppsFoldersIncludeEachOtherOneWay) {
    const FolderGraph graph = readIncludes(
        PELLORA_SOURCE_DIR,
        {"platform", "content", "game", "view", "app", "ads", "behaviours", "scenes", "player"});
    // An empty graph has no cycle either, so this makes sure the source tree was really read.
    ASSERT_TRUE(graph.count("platform/core") && graph.count("scenes"));
    EXPECT_EQ(joined(findCycle(graph)), "");
}
