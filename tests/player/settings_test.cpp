#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "player/settings_file.h"

using namespace pellora;

namespace {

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
    EXPECT_FALSE(s.getBool("adFill", true));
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
    const Case cases[] = {
        {"{\n  \"packageId\": \"a\",\n  \"nope\": 1\n}", ":3:", "unknown setting \"nope\""},
        {"{\n  \"reklamsayisi\": \"five\"\n}", ":2:", "must be a number"},
        {"{\n  \"testDevices\": [1, 2]\n}", ":2:", "only strings"},
        {"{\n  \"packageId\": \"a\",\n  ]\n}", ":3:", "one JSON object"},
        {"[1, 2]", ":1:", "one JSON object"},
    };
    int i = 0;
    for (const auto& c : cases) {
        pl::Settings s = defaultSettings();
        std::string err;
        auto path = writeTemp("bad" + std::to_string(i++) + ".json", c.text);
        EXPECT_FALSE(applySettingsFile(path, s, err)) << c.text;
        EXPECT_NE(err.find(path + c.where), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    pl::Settings s;
    std::string err;
    EXPECT_FALSE(applySettingOverrides({"bogus=1"}, s, err));
    EXPECT_NE(err.find("unknown setting \"bogus\""), std::string::npos);
}
