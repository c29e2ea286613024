// The remote ad configuration as the app reads it: any body gives this app's lists and a period
// of 1 to 15, or nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/ad_config.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static pl::Log* log = [] {
        auto* l = new pl::Log;
        l->setStderr(false);
        return l;
    }();
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    for (std::string_view package : {"com.pellora.animals3d", "com.pellora.otherapp", ""}) {
        const auto config = pellora::parseAdConfig(body, package, 2, log);
        if (config && (config->reklamYuzdesi < 1 || config->reklamYuzdesi > 15)) __builtin_trap();
    }
    return 0;
}
