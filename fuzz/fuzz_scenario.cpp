// The scenario parser: any text either parses or names a line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "player/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    pellora::Scenario s;
    pellora::ScenarioError err;
    if (!pellora::parseScenario(text, "fuzz.scn", s, err)) {
        if (err.line < 1) __builtin_trap();  // a rejected scenario always names its line
    }
    return 0;
}
