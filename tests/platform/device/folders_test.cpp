// Folder resolution from the XDG variables, HOME and --data-dir, with real folders.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/device/folders.h"
#include "temp_folder.h"

namespace pl {
namespace {

namespace fs = std::filesystem;

// Checks how the data, cache and content folders are chosen, using real folders. The environment
// is passed to the resolver as a plain value, so most cases leave the process's variables alone;
// only the test of fromProcess sets them, through scoped guards. Data and cache folders must exist
// afterwards, because resolving also creates them, and the captured log tells a normal choice from
// a fallback.
class ResolveFolders : public ::testing::Test {
  protected:
    void SetUp() override { log.setStderr(false); }
    Log log;
    LogCapture capture{log};
    test::TempFolder dir;
};

TEST_F(ResolveFolders, FollowsTheEnvironment) {
    struct Case {
        const char* name;
        // Holds the data home, the cache home and HOME, in that order. An empty or relative XDG
        // path gives way to the default below HOME, and trailing slashes are dropped before the
        // program's folder is added.
        FolderEnvironment env;
        std::string data, cache;
    } cases[] = {
        {"xdg",
         {dir / "xdata", dir / "xcache", dir / "home"},
         dir / "xdata/pellora",
         dir / "xcache/pellora"},
        {"home defaults",
         {"", "", dir / "home"},
         dir / "home/.local/share/pellora",
         dir / "home/.cache/pellora"},
        {"relative xdg is ignored",
         {"rel/data", "rel/cache", dir / "home2"},
         dir / "home2/.local/share/pellora",
         dir / "home2/.cache/pellora"},
        {"trailing slashes", {dir / "s/", dir / "t//", ""}, dir / "s/pellora", dir / "t/pellora"},
    };
    for (const Case& c : cases) {
        const Folders f = resolveFolders(c.env, "", log);
        EXPECT_EQ(f.data, c.data) << c.name;
        EXPECT_EQ(f.cache, c.cache) << c.name;
        EXPECT_TRUE(fs::is_directory(f.data)) << c.name;
        EXPECT_TRUE(fs::is_directory(f.cache)) << c.name;
    }
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(ResolveFolders, DataDirTakesPrecedence) {
    const Folders f =
        resolveFolders({dir / "xdata", dir / "xcache", dir / "home"}, dir / "root/", log);
    EXPECT_EQ(f.data, dir / "root/data");
    EXPECT_EQ(f.cache, dir / "root/cache");
    EXPECT_TRUE(fs::is_directory(f.data));
    EXPECT_TRUE(fs::is_directory(f.cache));
    // The XDG folders are not even created when a data directory is given.
    EXPECT_FALSE(fs::exists(dir / "xdata"));
}

TEST_F(ResolveFolders, FallsBackToAPrivateTemporaryFolder) {
    // A regular file in the middle of the path makes creating the folder fail whatever rights the
    // user running the test has. With no cache home and no HOME, the cache has no candidate at
    // all.
    test::writeText(dir / "blocker", "a file where a folder should be");
    const Folders f = resolveFolders({dir / "blocker/data", "", ""}, "", log);
    EXPECT_TRUE(fs::is_directory(f.data));
    EXPECT_TRUE(fs::is_directory(f.cache));
    EXPECT_NE(f.data, f.cache);
    EXPECT_EQ(fs::path(f.data).parent_path(), fs::path(f.cache).parent_path());
    // The mask keeps only the read, write and execute bits, so special bits on the folder do not
    // matter; what remains must be the owner's alone.
    EXPECT_EQ(fs::status(fs::path(f.data).parent_path()).permissions() & fs::perms::all,
              fs::perms::owner_all);
    EXPECT_TRUE(
        capture.contains("folders: cannot use data folder " + (dir / "blocker/data/pellora")));
    EXPECT_TRUE(capture.contains("folders: cannot use cache folder (none)"));
    // The resolver made this parent itself, so the test removes it, and both folders with it.
    fs::remove_all(fs::path(f.data).parent_path());
}

TEST(FolderEnvironment, ReadsTheProcessEnvironment) {
    {
        test::ScopedEnv data("XDG_DATA_HOME", "/x/data"), cache("XDG_CACHE_HOME", "/x/cache"),
            home("HOME", "/x/home");
        const FolderEnvironment env = FolderEnvironment::fromProcess();
        EXPECT_EQ(env.dataHome, "/x/data");
        EXPECT_EQ(env.cacheHome, "/x/cache");
        EXPECT_EQ(env.home, "/x/home");
    }
    // A null value stands for a variable that is not set, which is read as the empty string.
    test::ScopedEnv data("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(FolderEnvironment::fromProcess().dataHome, "");
}

TEST_F(ResolveFolders, ContentIsBesideAnInstalledProgramElseTheBuiltInFolder) {
    fs::create_directories(dir / "prefix/bin");
    fs::create_directories(dir / "prefix/share/pellora/content");
    fs::create_directories(dir / "empty/bin");
    fs::create_directories(dir / "empty/share/pellora/content");  // no catalogue in it
    std::ofstream(dir / "prefix/share/pellora/content/creatures.json") << "{}";
    const std::string builtIn = dir / "source/content";
    // The program files are never created: only the path counts. From prefix/bin the search goes
    // to prefix/share, and the folder there is taken only if it holds creatures.json.
    const struct {
        std::string executable;
        std::string content;
    } cases[] = {
        {dir / "prefix/bin/pellora", dir / "prefix/share/pellora/content"},
        {dir / "empty/bin/pellora", builtIn},
        {dir / "build/player/pellora", builtIn},
        {"", builtIn},
    };
    // The built-in folder is passed with a trailing slash and expected back without it.
    for (const auto& c : cases)
        EXPECT_EQ(contentFolderFor(c.executable, builtIn + "/"), c.content) << c.executable;
    // This test program is not installed: the shipped content is the source tree's.
    EXPECT_TRUE(fs::is_regular_file(shippedContentFolder() + "/creatures.json"));
}

}  // namespace
}  // namespace pl
