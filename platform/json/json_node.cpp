/*
 * Wraps a parsed nlohmann tree in small nodes, each holding a pointer to one value together with
 * shared ownership of the whole tree. parse checks the depth, builds the tree and hands out its
 * root; the index operators step down from there, and the converters read whatever value a node
 * points at. A null pointer stands for the empty node, so the accessors test for it before they
 * look at the value.
 */
#include "platform/json/json_node.h"

#include <cassert>
#include <exception>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/json/internal/json_depth.h"
#include "platform/json/internal/json_number.h"

namespace pl {
namespace {

using Json = nlohmann::json;

// The cast relies on value_ being set only from Json objects, in parse and in the index operators.
const Json* asJson(const std::shared_ptr<const void>& value) {
    return static_cast<const Json*>(value.get());
}

void report(Log* log, const std::string& line) {
    if (log) log->write(line);
}

}  // namespace

JsonNode JsonNode::parse(std::string_view text, Log* log, int maxDepth) {
    assert(maxDepth >= 0 && "JsonNode::parse: maxDepth counts nesting levels, pass 0 or more");
    // nlohmann/json has no depth limit, and its copies, dump() and comparisons recurse, so the
    // nesting is checked on the raw text before the parser sees it.
    if (jsonNestingDepth(text, maxDepth) > maxDepth) {
        report(log, "json: nesting deeper than " + std::to_string(maxDepth) +
                        " levels, document ignored");
        return {};
    }
    try {
        // With exceptions off, bad syntax comes back as a discarded value, which the test below
        // turns into an empty node.
        auto doc = std::make_shared<Json>(
            Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false));
        if (doc->is_discarded()) {
            report(log, "json: not valid JSON (" + std::to_string(text.size()) +
                            " bytes), document ignored");
            return {};
        }
        return JsonNode(std::move(doc));
    } catch (const std::exception& e) {  // only allocation failures get here
        report(log, std::string("json: cannot parse: ") + e.what());
        return {};
    }
}

bool JsonNode::isNull() const {
    return !value_ || asJson(value_)->is_null();
}
bool JsonNode::isObject() const {
    return value_ && asJson(value_)->is_object();
}
bool JsonNode::isArray() const {
    return value_ && asJson(value_)->is_array();
}
bool JsonNode::isString() const {
    return value_ && asJson(value_)->is_string();
}
bool JsonNode::isNumber() const {
    return value_ && asJson(value_)->is_number();
}
bool JsonNode::isBool() const {
    return value_ && asJson(value_)->is_boolean();
}

JsonNode JsonNode::operator[](std::string_view key) const {
    if (!isObject()) return {};
    const Json& object = *asJson(value_);
    auto it = object.find(key);
    if (it == object.end()) return {};
    // This is the aliasing constructor of shared_ptr: the new node points at the member but counts
    // as an owner of the whole tree. No JSON is copied, and the address stays good because nodes
    // offer no way to change the tree.
    return JsonNode(std::shared_ptr<const void>(value_, &*it));
}

JsonNode JsonNode::operator[](int index) const {
    if (!isArray()) return {};
    const Json& array = *asJson(value_);
    if (index < 0 || static_cast<std::size_t>(index) >= array.size()) return {};
    return JsonNode(std::shared_ptr<const void>(value_, &array[static_cast<std::size_t>(index)]));
}

int JsonNode::count() const {
    if (!isArray() && !isObject()) return 0;
    return static_cast<int>(asJson(value_)->size());
}

std::string JsonNode::toText() const {
    if (!value_) return {};
    const Json& j = *asJson(value_);
    switch (j.type()) {
        case Json::value_t::string:
            // A string is returned raw, without the quotes and escapes that dump() would add.
            return j.get_ref<const std::string&>();
        case Json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case Json::value_t::null:
        case Json::value_t::discarded:
            return {};
        default:  // numbers, objects, arrays: their compact JSON text
            // The replace handler swaps invalid UTF-8 for U+FFFD; the default strict handler would
            // throw.
            return j.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

int JsonNode::toInt() const {
    if (!value_) return 0;
    const Json& j = *asJson(value_);
    switch (j.type()) {
        case Json::value_t::number_integer:
            // Going through double gives the integer and float cases one clamp. Rounding above
            // 2^53 does no harm, as such values lie far outside the int range; 5000000000, for
            // instance, becomes INT_MAX.
            return cutToInt(static_cast<double>(j.get<std::int64_t>()));
        case Json::value_t::number_unsigned:
            return cutToInt(static_cast<double>(j.get<std::uint64_t>()));
        case Json::value_t::number_float:
            return cutToInt(j.get<double>());
        case Json::value_t::string:
            return numericTextToInt(j.get_ref<const std::string&>()).value_or(0);
        default:
            return 0;
    }
}

std::vector<std::string> JsonNode::asTextArray() const {
    std::vector<std::string> texts;
    if (!isArray()) return texts;
    const int n = count();
    texts.reserve(static_cast<std::size_t>(n));
    // Null entries become empty strings, so positions are kept: ["a", null, 3] yields "a", "" and
    // "3".
    for (int i = 0; i < n; ++i)
        texts.push_back((*this)[i].toText());
    return texts;
}

std::vector<std::string> JsonNode::keys() const {
    std::vector<std::string> names;
    if (!isObject()) return names;
    // The default nlohmann object is a std::map, which is why the names come out sorted.
    for (const auto& item : asJson(value_)->items())
        names.push_back(item.key());
    return names;
}

}  // namespace pl
