// Parsing: what is rejected, how it is reported, and the depth cap that keeps hostile nesting
// away from the recursive parts of the parser.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/json/internal/json_depth.h"
#include "platform/json/json_node.h"

namespace pl {
namespace {

std::string nested(int depth, const std::string& inner = "") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

class JsonParse : public ::testing::Test {
  protected:
    JsonParse() { log.setStderr(false); }
    Log log;
    LogCapture capture{log};
};

TEST_F(JsonParse, InvalidDocumentsGiveAnEmptyNodeAndOneLine) {
    const std::string cases[] = {
        "",
        "   ",
        "{",
        "[1,]",
        "{\"a\":1,}",
        "nul",
        "{\"a\":1} trailing",
        "{'a':1}",
        "{\"a\":1 /* comment */}",
        "[\"\xff\xfe\"]",  // not UTF-8
        std::string("[1,\0 2]", 7),
        "<html>404 Not Found</html>",
        "[1e400]",  // outside the range of a double
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        capture.clear();
        const JsonNode node = JsonNode::parse(text, &log);
        EXPECT_TRUE(node.isNull());
        EXPECT_FALSE(node.isObject());
        EXPECT_EQ(node.count(), 0);
        EXPECT_EQ(node.toText(), "");
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].rfind("json: ", 0), 0u) << capture.lines()[0];
    }
}

TEST_F(JsonParse, ValidDocumentsLogNothing) {
    for (const char* text : {"{}", "[]", "0", "\"x\"", "null", " {\"a\": [1, {\"b\": null}]} "}) {
        SCOPED_TRACE(text);
        const JsonNode node = JsonNode::parse(text, &log);
        EXPECT_TRUE(capture.lines().empty());
    }
    EXPECT_TRUE(JsonNode::parse("null", &log).isNull());
    EXPECT_EQ(JsonNode::parse(" {\"a\": [1, {\"b\": 2}]} ")["a"][1]["b"].toInt(), 2);
}

TEST_F(JsonParse, AHundredThousandLevelsAreRejectedWithoutRecursion) {
    // Handed to nlohmann/json, this would overflow the stack in its destructor or dump().
    const JsonNode node = JsonNode::parse(nested(100000), &log);
    EXPECT_TRUE(node.isNull());
    EXPECT_TRUE(capture.has("json: nesting deeper than 64 levels, document ignored"));
    EXPECT_EQ(capture.lines().size(), 1u);

    std::string objects;
    for (int i = 0; i < 100000; ++i)
        objects += "{\"a\":";
    objects += "1" + std::string(100000, '}');
    EXPECT_TRUE(JsonNode::parse(objects, &log).isNull());
    EXPECT_EQ(capture.lines().size(), 2u);
}

TEST_F(JsonParse, TheCapIsExact) {
    EXPECT_TRUE(JsonNode::parse(nested(64, "7"), &log).isArray());
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_TRUE(JsonNode::parse(nested(65, "7"), &log).isNull());
    EXPECT_TRUE(capture.has("json: nesting deeper than 64 levels, document ignored"));

    EXPECT_TRUE(JsonNode::parse(nested(3), nullptr, 3).isArray());
    EXPECT_TRUE(JsonNode::parse(nested(4), nullptr, 3).isNull());
    EXPECT_TRUE(JsonNode::parse("5", nullptr, 0).isNumber());
    EXPECT_TRUE(JsonNode::parse("[]", nullptr, 0).isNull());

    // The deepest entry is reachable and its text is compact JSON.
    JsonNode node = JsonNode::parse(nested(64, "7"));
    for (int i = 0; i < 63; ++i)
        node = node[0];
    EXPECT_EQ(node.toText(), "[7]");
    EXPECT_EQ(node[0].toInt(), 7);
}

TEST(JsonDepth, BracketsInsideStringsDoNotCount) {
    struct Case {
        const char* text;
        int depth;
    };
    const Case cases[] = {
        {"", 0},
        {"42", 0},
        {"[]", 1},
        {"[{}, {}]", 2},
        {"[[1], [[2]]]", 3},
        {R"(["[[[[", "{{{{"])", 1},
        {R"(["\"[[[[", "]"])", 1},  // escaped quote does not end the string
        {R"(["\\", [[]]])", 3},     // escaped backslash does end it
        {R"({"a}": {"b]": []}})", 3},
        {"]]]][[", 2},  // malformed: counted anyway, the parser rejects it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(jsonNestingDepth(c.text, 64), c.depth);
    }
    // The scan stops as soon as the limit is passed.
    EXPECT_EQ(jsonNestingDepth(nested(1000), 10), 11);
}

TEST(JsonDepth, ADeepStringIsNotNesting) {
    const std::string text = "[\"" + std::string(100000, '[') + "\"]";
    EXPECT_EQ(JsonNode::parse(text)[0].toText().size(), 100000u);
}

}  // namespace
}  // namespace pl
