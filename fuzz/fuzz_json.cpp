// The lenient JSON reader: any text, and every access path on what it yields.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/json/json_node.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    pl::JsonNode root = pl::JsonNode::parse(text);
    // Walk a little of the tree the way the app reads its files.
    for (const std::string& key : root.keys()) {
        pl::JsonNode v = root[key];
        (void)v.toText();
        (void)v.toInt();
        (void)v.asTextArray();
        for (int i = 0; i < v.count() && i < 8; ++i)
            (void)v[i].toText();
    }
    (void)root[0].toInt();
    (void)root.count();
    return 0;
}
