// The lenient conversions, one table: every JSON type through every accessor.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/json/json_node.h"

namespace pl {
namespace {

// Holds one member per conversion case, looked up by key from kRows. Numbers appear both as JSON
// numbers and as text, because the two take different routes to an int. The int64 value is 2^53 +
// 1, which a double cannot hold, so its exact text shows that integers keep all their digits.
const char* const kDocument = R"({
  "text": "abc", "empty": "", "twelve": "12", "spaced": " 7 ", "decimal": "3.9",
  "negText": "-3.9", "plus": "+1e3", "dot": ".5", "tail": "12abc", "hex": "0x10",
  "comma": "1,5", "inf": "inf", "hugeText": "1e400", "negHugeText": "-1e400",
  "tinyText": "1e-400", "longZero": "0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
  "int": 42, "negInt": -17, "float": 3.9, "negFloat": -3.9, "whole": 2.0,
  "big": 1e20, "negBig": -1e20, "int64": 9007199254740993, "uint64": 18446744073709551615,
  "intMax": 2147483647, "intMaxPlus": 2147483648, "intMin": -2147483648,
  "yes": true, "no": false, "nothing": null,
  "object": {"b": [1, 2], "a": "x"}, "array": [1, "two", true, null, 2.5, {"k": "v"}],
  "emptyArray": [], "emptyObject": {}
})";

// What one member of kDocument must give through each accessor. The key "missing" is deliberately
// not in the document.
struct Row {
    const char* key;
    const char* text;  // toText()
    int integer;       // toInt()
    int count;         // count()
    char type;         // s string, n number, b bool, z null/missing, o object, a array
};

// Text converts only if all of it, apart from spaces around it, is a decimal number: " 7 " gives
// 7, but "12abc", "0x10" and "1,5" give 0. Fractions are cut towards zero, so -3.9 becomes -3.
// Values beyond int stop at INT_MAX or INT_MIN. Booleans read as 0, even true. An object prints
// its members in key order, so "a" comes first although the document starts with "b".
const Row kRows[] = {
    {"text", "abc", 0, 0, 's'},
    {"empty", "", 0, 0, 's'},
    {"twelve", "12", 12, 0, 's'},
    {"spaced", " 7 ", 7, 0, 's'},
    {"decimal", "3.9", 3, 0, 's'},
    {"negText", "-3.9", -3, 0, 's'},
    {"plus", "+1e3", 1000, 0, 's'},
    {"dot", ".5", 0, 0, 's'},
    {"tail", "12abc", 0, 0, 's'},
    {"hex", "0x10", 0, 0, 's'},
    {"comma", "1,5", 0, 0, 's'},
    {"inf", "inf", 0, 0, 's'},
    {"hugeText", "1e400", INT_MAX, 0, 's'},
    {"negHugeText", "-1e400", INT_MIN, 0, 's'},
    {"tinyText", "1e-400", 0, 0, 's'},
    {"int", "42", 42, 0, 'n'},
    {"negInt", "-17", -17, 0, 'n'},
    {"float", "3.9", 3, 0, 'n'},
    {"negFloat", "-3.9", -3, 0, 'n'},
    {"whole", "2.0", 2, 0, 'n'},
    {"big", "1e+20", INT_MAX, 0, 'n'},
    {"negBig", "-1e+20", INT_MIN, 0, 'n'},
    {"int64", "9007199254740993", INT_MAX, 0, 'n'},
    {"uint64", "18446744073709551615", INT_MAX, 0, 'n'},
    {"intMax", "2147483647", INT_MAX, 0, 'n'},
    {"intMaxPlus", "2147483648", INT_MAX, 0, 'n'},
    {"intMin", "-2147483648", INT_MIN, 0, 'n'},
    {"yes", "true", 0, 0, 'b'},
    {"no", "false", 0, 0, 'b'},
    {"nothing", "", 0, 0, 'z'},
    {"missing", "", 0, 0, 'z'},
    {"object", R"({"a":"x","b":[1,2]})", 0, 2, 'o'},
    {"array", R"([1,"two",true,null,2.5,{"k":"v"}])", 0, 6, 'a'},
    {"emptyArray", "[]", 0, 0, 'a'},
    {"emptyObject", "{}", 0, 0, 'o'},
};

TEST(JsonConversion, EveryTypeThroughEveryAccessor) {
    const JsonNode doc = JsonNode::parse(kDocument);
    // Stops here if parsing failed, since every lookup below would then yield an empty node and
    // bury the cause under row failures.
    ASSERT_TRUE(doc.isObject());
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.key);
        const JsonNode node = doc[row.key];
        EXPECT_EQ(node.toText(), row.text);
        EXPECT_EQ(node.toInt(), row.integer);
        EXPECT_EQ(node.count(), row.count);
        // Exactly one of these six holds for each row. A missing member and a JSON null both count
        // as null and cannot be told apart here.
        EXPECT_EQ(node.isString(), row.type == 's');
        EXPECT_EQ(node.isNumber(), row.type == 'n');
        EXPECT_EQ(node.isBool(), row.type == 'b');
        EXPECT_EQ(node.isNull(), row.type == 'z');
        EXPECT_EQ(node.isObject(), row.type == 'o');
        EXPECT_EQ(node.isArray(), row.type == 'a');
    }
}

TEST(JsonConversion, NumericTextThatUnderflowsWithoutAnExponentIsZero) {
    // Written out in digits, the number has no negative exponent to mark it as tiny rather than
    // huge. It still has to give 0, not the INT_MAX of a value that is too large.
    EXPECT_EQ(JsonNode::parse(kDocument)["longZero"].toInt(), 0);
}

TEST(JsonConversion, ArrayEntriesReadAsTextWhateverTheirType) {
    const JsonNode doc = JsonNode::parse(kDocument);
    // The null entry keeps its place, so the list has as many entries as the array and the indexes
    // match.
    const std::vector<std::string> expected = {"1", "two", "true", "", "2.5", R"({"k":"v"})"};
    EXPECT_EQ(doc["array"].asTextArray(), expected);
    // Only an array gives a list; an object gives none, although its count() is 2.
    EXPECT_TRUE(doc["object"].asTextArray().empty());
    EXPECT_TRUE(doc["text"].asTextArray().empty());
    EXPECT_TRUE(doc["missing"].asTextArray().empty());
}

TEST(JsonConversion, IndexedAndKeyedAccessOutsideTheTreeIsEmpty) {
    const JsonNode doc = JsonNode::parse(kDocument);
    const JsonNode array = doc["array"];
    EXPECT_EQ(array[1].toText(), "two");
    EXPECT_EQ(array[5]["k"].toText(), "v");
    // The array has six entries, so 6 is the first index past the end.
    EXPECT_TRUE(array[6].isNull());
    EXPECT_TRUE(array[-1].isNull());
    EXPECT_TRUE(array[INT_MAX].isNull());
    EXPECT_TRUE(array["k"].isNull());           // a key into an array
    EXPECT_TRUE(doc["object"][0].isNull());     // an index into an object
    EXPECT_TRUE(doc["text"]["a"][0].isNull());  // into a scalar
    // A lookup that finds nothing returns a node that can be indexed again, so a long path needs
    // no check at each step.
    EXPECT_EQ(doc["missing"]["deeper"][3]["more"].toInt(), 0);
    EXPECT_EQ(JsonNode()["a"].count(), 0);
}

TEST(JsonConversion, KeysOfAnObjectOnly) {
    const JsonNode doc = JsonNode::parse(kDocument);
    // Keys come back sorted; in the document "b" stands before "a".
    EXPECT_EQ(doc["object"].keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(doc["emptyObject"].keys().empty());
    EXPECT_TRUE(doc["array"].keys().empty());
    EXPECT_TRUE(doc["missing"].keys().empty());
}

TEST(JsonConversion, ANodeOutlivesTheDocumentItCameFrom) {
    JsonNode inner;
    {
        const JsonNode doc = JsonNode::parse(R"({"app": {"list": ["admob", "qv"]}})");
        // Keeps a node from two levels down, not the root, beyond the life of doc.
        inner = doc["app"]["list"];
    }
    // The tree is shared: the member is still readable (AddressSanitizer checks the memory).
    EXPECT_EQ(inner.asTextArray(), (std::vector<std::string>{"admob", "qv"}));
    const JsonNode copy = inner;
    // Resetting one node must not touch the copy made from it, which still reads the same tree.
    inner = JsonNode();
    EXPECT_EQ(copy[1].toText(), "qv");
    EXPECT_TRUE(inner.isNull());
}

}  // namespace
}  // namespace pl
