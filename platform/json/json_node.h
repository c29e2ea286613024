#pragma once
// The lenient JSON reader. Documents from servers we do not control are read through it: every
// access that does not fit (a missing key, an index out of range, a wrong type) yields an empty
// node or a zero, so callers never check types and nothing ever throws.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pl {

class Log;

class JsonNode {
  public:
    // An empty node (isNull).
    JsonNode() = default;

    // Parses a whole document. Invalid text or nesting deeper than `maxDepth` arrays and
    // objects gives an empty node and one "json: ..." line on `log` (when given).
    static JsonNode parse(std::string_view text, Log* log = nullptr, int maxDepth = 64);

    // True for a JSON null and for an empty node (missing member, failed parse).
    bool isNull() const;
    bool isObject() const;
    bool isArray() const;
    bool isString() const;
    bool isNumber() const;
    bool isBool() const;

    // The member named `key` of an object; an empty node when missing or not an object.
    JsonNode operator[](std::string_view key) const;
    // Entry `index` of an array; an empty node when out of range or not an array.
    JsonNode operator[](int index) const;

    // Number of entries of an array or members of an object; 0 for anything else.
    int count() const;

    // A string gives its value, a number its JSON text, a bool "true"/"false", null and empty
    // nodes "", an object or array its compact JSON.
    std::string toText() const;

    // A number, or a string holding one (" 7", "3.9", "-2e1"), cut toward zero and clamped to
    // the int range; anything else gives 0.
    int toInt() const;

    // The entries of an array, each read with toText(); empty for anything but an array.
    std::vector<std::string> asTextArray() const;

    // The member names of an object, in sorted order; empty for anything but an object.
    std::vector<std::string> keys() const;

  private:
    // Points at one value inside a parsed tree and shares ownership of the whole tree, so a
    // node stays valid after the node it came from is gone. The value type stays private to
    // json_node.cpp.
    explicit JsonNode(std::shared_ptr<const void> value) : value_(std::move(value)) {}
    std::shared_ptr<const void> value_;
};

}  // namespace pl
