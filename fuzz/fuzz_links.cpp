// The link check: whatever a feed sends, only a plain web or store link passes, and it reaches
// the handler unchanged as one argument.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/device/links.h"

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// What an allowed link may never hold, whatever the rules inside the check look like.
bool looksSafe(std::string_view url) {
    if (url.empty() || url.size() > pl::kMaxLinkBytes) return false;
    if (!std::isalpha(static_cast<unsigned char>(url.front()))) return false;  // never "-x"
    for (std::size_t i = 0; i < url.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (c <= 0x20 || c >= 0x7F) return false;
        if (c == '\'' || c == '"' || c == '`' || c == '\\' || c == '<' || c == '>' || c == '|')
            return false;
        if (c == '$' && i + 1 < url.size() && url[i + 1] == '(') return false;
    }
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://") ||
           startsWithNoCase(url, "market://details?id=") || startsWithNoCase(url, "itms-apps://");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static pl::Log* log = [] {
        auto* l = new pl::Log;
        l->setStderr(false);
        return l;
    }();
    const std::string url(reinterpret_cast<const char*>(data), size);
    const pl::LinkVerdict verdict = pl::checkLink(url);
    if (pl::linkVerdictText(verdict).empty()) __builtin_trap();
    if (verdict == pl::LinkVerdict::Allowed && !looksSafe(url)) __builtin_trap();

    // The opener hands on exactly the allowed links, byte for byte, and refuses the rest.
    pl::RecordingLinkOpener opener(*log);
    const bool opened = opener.open(url);
    if (opened != (verdict == pl::LinkVerdict::Allowed)) __builtin_trap();
    if (opened && (opener.opened().size() != 1 || opener.opened()[0] != url)) __builtin_trap();
    if (!opened && (!opener.opened().empty() || opener.refusedCount() != 1)) __builtin_trap();
    return 0;
}
