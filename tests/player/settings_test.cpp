/*
 * Settings are built up in layers: the defaults first, then a JSON file, then KEY=VALUE overrides,
 * all written into the same pl::Settings object. The tests read values back after each layer, or
 * feed in one bad value at a time and check the false result together with the message returned
 * through the last argument. Both ways in are held to the same names, types and ranges.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "player/settings_file.h"

using namespace pellora;

namespace {

// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
// before the path is returned, so the reader sees the whole text. A file left by an earlier run is
// overwritten; the folder is shared, so file names must differ between tests.
std::string writeTemp(const std::string& name, const std::string& text) {
    auto dir = std::filesystem::temp_directory_path() / "pellora-settings-test";
    std::filesystem::create_directories(dir);
    auto path = (dir / name).string();
    std::ofstream(path) << text;
    return path;
}

}  // namespace

TEST(Settings, DefaultsFileAndOverridesInOrder) {
    pl::Settings s = defaultSettings();
    EXPECT_EQ(s.getString("packageId"), "com.pellora.animals3d");
    EXPECT_EQ(s.getList("reklamFirmalariGecis"),
              (std::vector<std::string>{"admob", "chart", "qv"}));
    std::string err;
    auto path = writeTemp("ok.json", R"({
  "packageId": "com.example.zoo",
  "reklamsayisi": 5,
  "testDevices": ["A1", "B2"],
  "adFill": false
})");
    ASSERT_TRUE(applySettingsFile(path, s, err)) << err;
    EXPECT_EQ(s.getString("packageId"), "com.example.zoo");
    EXPECT_EQ(s.getInt("reklamsayisi"), 5);
    EXPECT_EQ(s.getList("testDevices"), (std::vector<std::string>{"A1", "B2"}));
    // The second argument is the opposite of the expected value, so a getBool that merely handed
    // it back would fail here.
    EXPECT_FALSE(s.getBool("adFill", true));
    // The last layer wins: 5 from the file becomes 7. The list is split at the comma, the space
    // after it is dropped, and the result replaces A1 and B2 instead of joining them.
    ASSERT_TRUE(applySettingOverrides({"reklamsayisi=7", "testDevices=X, Y"}, s, err)) << err;
    EXPECT_EQ(s.getInt("reklamsayisi"), 7);
    EXPECT_EQ(s.getList("testDevices"), (std::vector<std::string>{"X", "Y"}));
}

TEST(Settings, BadFilesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* where;
        const char* says;
    };
    // Lines count from 1, so "nope" after two line breaks is reported at ":3:". 1e30 has no
    // fraction but is far too large for an int, so it has to be refused before any conversion.
    const Case cases[] = {
        {"{\n  \"packageId\": \"a\",\n  \"nope\": 1\n}", ":3:", "unknown setting \"nope\""},
        {"{\n  \"reklamsayisi\": \"five\"\n}", ":2:", "must be a number"},
        {"{\n  \"testDevices\": [1, 2]\n}", ":2:", "only strings"},
        {"{\n  \"packageId\": \"a\",\n  ]\n}", ":3:", "one JSON object"},
        {"[1, 2]", ":1:", "one JSON object"},
        {"{\n  \"reklamsayisi\": 2.5\n}", ":2:", "\"reklamsayisi\" takes a whole number from 0"},
        {"{\n  \"musicVolume\": 1.5\n}", ":2:", "\"musicVolume\" takes a number from 0 to 1"},
        {"{\n  \"adLoadDelay\": -1\n}", ":2:", "\"adLoadDelay\" takes a number from 0 to 60"},
        {"{\n  \"adFailuresInARow\": 1e30\n}", ":2:", "whole number"},
        {"{\n  \"adFill\": 1\n}", ":2:", "must be true or false"},
    };
    int i = 0;
    for (const auto& c : cases) {
        pl::Settings s = defaultSettings();
        std::string err;
        auto path = writeTemp("bad" + std::to_string(i++) + ".json", c.text);
        EXPECT_FALSE(applySettingsFile(path, s, err)) << c.text;
        // Path and position must stand together, as in "bad0.json:3:".
        EXPECT_NE(err.find(path + c.where), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    pl::Settings s;
    std::string err;
    EXPECT_FALSE(applySettingOverrides({"bogus=1"}, s, err));
    EXPECT_NE(err.find("unknown setting \"bogus\""), std::string::npos);
}

// The file and --set share one checker: the same values pass and fail through both.
TEST(Settings, OverridesAreCheckedForTypeAndRangeLikeTheFile) {
    struct Case {
        const char* set;
        bool ok;
        const char* says;
    };
    // An empty value is fine for text but is no number. "nan" compares false with both bounds, so
    // a check written as below 0 or above 1 would let it through. "3x" shows that the whole value
    // has to be a number, not just its start.
    const Case cases[] = {
        {"adFill=false", true, ""},
        {"adFill=fasle", false, "\"adFill\" takes true or false, not \"fasle\""},
        {"fullscreen=1", false, "true or false"},
        {"musicVolume=0.25", true, ""},
        {"musicVolume=nan", false, "\"musicVolume\" takes a number from 0 to 1, not \"nan\""},
        {"musicVolume=inf", false, "number from 0 to 1"},
        {"musicVolume=1.01", false, "number from 0 to 1"},
        {"adLoadDelay=", false, "number from 0 to 60"},
        {"reklamsayisi=12", true, ""},
        {"reklamsayisi=2.5", false, "\"reklamsayisi\" takes a whole number from 0 to 1000000"},
        {"reklamsayisi=-1", false, "whole number"},
        {"adFailuresInARow=3x", false, "whole number"},
        {"adRewardSeconds=0", true, ""},
        {"packageId=", true, ""},
    };
    for (const Case& c : cases) {
        pl::Settings s = defaultSettings();
        std::string err;
        EXPECT_EQ(applySettingOverrides({c.set}, s, err), c.ok) << c.set << ": " << err;
        if (!c.ok) {
            // rfind from position 0 can match only at the very start of the message.
            EXPECT_EQ(err.rfind("--set: ", 0), 0u) << err;
            EXPECT_NE(err.find(c.says), std::string::npos) << c.set << ": " << err;
            EXPECT_EQ(s.getString(std::string(c.set).substr(0, std::string(c.set).find('='))),
                      defaultSettings().getString(
                          std::string(c.set).substr(0, std::string(c.set).find('='))))
                << "a refused value leaves the setting as it was";
        }
    }
}
