// Typed values, defaults, overwrites and deletes, the same for both stores: what the app reads
// must not depend on which one it got.

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "temp_folder.h"

namespace pl {
namespace {

struct MemoryStore {
    std::unique_ptr<Prefs> open() { return std::make_unique<MemoryPrefs>(); }
    // The memory store has no log; nothing to check.
    std::vector<std::string> logLines() const { return {}; }
};

struct SqliteStoreFile {
    test::TempFolder folder;
    Log log;
    LogCapture capture{log};
    SqliteStoreFile() { log.setStderr(false); }
    std::unique_ptr<Prefs> open() {
        auto prefs = SqlitePrefs::open(folder / "prefs.db", log);
        EXPECT_TRUE(prefs->persistent());
        return prefs;
    }
    // Any line means a read or a write failed somewhere.
    std::vector<std::string> logLines() const { return capture.lines(); }
};

template <typename Store>
class PrefsValues : public ::testing::Test {
  protected:
    void SetUp() override { prefs = store.open(); }
    void TearDown() override { EXPECT_EQ(store.logLines(), std::vector<std::string>{}); }
    Store store;
    std::unique_ptr<Prefs> prefs;
};

using Stores = ::testing::Types<MemoryStore, SqliteStoreFile>;
TYPED_TEST_SUITE(PrefsValues, Stores);

// Defaults that no case below writes, so a default is never mistaken for a stored value.
constexpr int kIntDef = 777;
constexpr float kFloatDef = -3.25f;
constexpr const char* kStringDef = "the default";

void write(Prefs& prefs, std::string_view key, const PrefValue& v) {
    if (const int* i = std::get_if<int>(&v))
        prefs.setInt(key, *i);
    else if (const float* f = std::get_if<float>(&v))
        prefs.setFloat(key, *f);
    else
        prefs.setString(key, std::get<std::string>(v));
}

std::string describe(const PrefValue& v) {
    if (const int* i = std::get_if<int>(&v)) return "int " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
    const std::string& s = std::get<std::string>(v);
    return "string \"" + s.substr(0, 40) + "\" (" + std::to_string(s.size()) + " bytes)";
}

// Floats must come back bit for bit (the sign of zero included); any NaN reads as NaN.
bool sameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Checks that `key` holds exactly `v`: its own getter returns it, the other two their defaults.
void expectHolds(const Prefs& prefs, std::string_view key, const PrefValue& v) {
    SCOPED_TRACE(describe(v));
    EXPECT_TRUE(prefs.hasKey(key));
    const int* i = std::get_if<int>(&v);
    const float* f = std::get_if<float>(&v);
    const std::string* s = std::get_if<std::string>(&v);
    EXPECT_EQ(prefs.getInt(key, kIntDef), i ? *i : kIntDef);
    const float gotFloat = prefs.getFloat(key, kFloatDef);
    EXPECT_TRUE(sameFloat(gotFloat, f ? *f : kFloatDef)) << "got float " << gotFloat;
    EXPECT_EQ(prefs.getString(key, kStringDef), s ? *s : kStringDef);
}

// Values at the edges of each type, and strings that a store which converts types would turn
// into numbers, cut at a NUL, or truncate.
const PrefValue kValues[] = {
    0,
    -17,
    INT_MAX,
    INT_MIN,
    2.5f,
    1.0f / 3.0f,
    -0.0f,
    FLT_MAX,
    -FLT_MAX,
    FLT_TRUE_MIN,
    std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(),
    std::numeric_limits<float>::quiet_NaN(),
    std::string("hello"),
    std::string(""),
    std::string("123"),
    std::string("2.5"),
    std::string("NULL"),
    std::string("çğüş€ 😀"),
    std::string("a\0b", 3),
    std::string("line one\nline two\t'quoted' \"double\""),
    std::string(100000, 'x'),
};

TYPED_TEST(PrefsValues, EachValueKeepsItsType) {
    for (const PrefValue& v : kValues) {
        write(*this->prefs, "k", v);
        expectHolds(*this->prefs, "k", v);
    }
}

TYPED_TEST(PrefsValues, AbsentKeyGivesTheDefaults) {
    const Prefs& prefs = *this->prefs;
    EXPECT_FALSE(prefs.hasKey("missing"));
    EXPECT_EQ(prefs.getInt("missing"), 0);
    EXPECT_EQ(prefs.getFloat("missing"), 0.0f);
    EXPECT_EQ(prefs.getString("missing"), "");
    EXPECT_EQ(prefs.getInt("missing", kIntDef), kIntDef);
    EXPECT_EQ(prefs.getFloat("missing", kFloatDef), kFloatDef);
    EXPECT_EQ(prefs.getString("missing", kStringDef), kStringDef);
}

TYPED_TEST(PrefsValues, WritingAnotherTypeReplacesValueAndType) {
    Prefs& prefs = *this->prefs;
    // Every ordered pair of types, through the same key.
    const PrefValue one[] = {41, 0.75f, std::string("first")};
    const PrefValue two[] = {42, 1.75f, std::string("second")};
    for (const PrefValue& a : one) {
        for (const PrefValue& b : two) {
            SCOPED_TRACE("first " + describe(a));
            write(prefs, "k", a);
            write(prefs, "k", b);
            expectHolds(prefs, "k", b);
        }
    }
}

TYPED_TEST(PrefsValues, KeysAreExactAndSafe) {
    Prefs& prefs = *this->prefs;
    // Keys that differ only in case, spaces or a NUL, and keys that would break SQL built as text.
    const std::string keys[] = {"",
                                "a",
                                "A",
                                "a ",
                                std::string("a\0b", 3),
                                "toplamPuan",
                                "'; DROP TABLE prefs; --",
                                "x' OR '1'='1",
                                "ключ"};
    for (size_t n = 0; n < std::size(keys); ++n)
        prefs.setInt(keys[n], static_cast<int>(n) + 100);
    for (size_t n = 0; n < std::size(keys); ++n) {
        SCOPED_TRACE("key #" + std::to_string(n));
        expectHolds(prefs, keys[n], static_cast<int>(n) + 100);
    }
    EXPECT_FALSE(prefs.hasKey("b"));
    EXPECT_FALSE(prefs.hasKey("toplampuan"));
}

TYPED_TEST(PrefsValues, DeleteKeyRemovesOnlyThatKey) {
    Prefs& prefs = *this->prefs;
    prefs.setInt("toplamPuan", 250);
    prefs.setString("lockedButtonArr", "AQID");
    prefs.setFloat("kayitlireklamsayisi", 3.0f);

    prefs.deleteKey("lockedButtonArr");
    EXPECT_FALSE(prefs.hasKey("lockedButtonArr"));
    EXPECT_EQ(prefs.getString("lockedButtonArr", kStringDef), kStringDef);
    expectHolds(prefs, "toplamPuan", 250);
    expectHolds(prefs, "kayitlireklamsayisi", 3.0f);

    prefs.deleteKey("never written");  // harmless
    prefs.deleteKey("lockedButtonArr");
    expectHolds(prefs, "toplamPuan", 250);

    prefs.setString("lockedButtonArr", "BAUG");  // a deleted key can be written again
    expectHolds(prefs, "lockedButtonArr", std::string("BAUG"));
}

TYPED_TEST(PrefsValues, DeleteAllEmptiesTheStoreAndItKeepsWorking) {
    Prefs& prefs = *this->prefs;
    prefs.setInt("toplamPuan", 250);
    prefs.setString("lockedButtonArr", "AQID");
    prefs.setFloat("f", 1.5f);
    prefs.deleteAll();
    EXPECT_FALSE(prefs.hasKey("toplamPuan"));
    EXPECT_FALSE(prefs.hasKey("lockedButtonArr"));
    EXPECT_FALSE(prefs.hasKey("f"));
    EXPECT_EQ(prefs.getInt("toplamPuan", kIntDef), kIntDef);

    prefs.setInt("toplamPuan", 3);
    expectHolds(prefs, "toplamPuan", 3);
}

}  // namespace
}  // namespace pl
