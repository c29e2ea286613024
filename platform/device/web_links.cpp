#include "platform/device/web_links.h"

#include <emscripten/emscripten.h>

#include "platform/core/log.h"

namespace {

// window.open with "noopener" returns null even when the tab opened, so only a thrown error
// (a blocked pop-up throws in some browsers) counts as a failure.
EM_JS(int, webOpenLink, (const char* url), {
    try {
        window.open(UTF8ToString(url), '_blank', 'noopener');
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

namespace pl {

bool WebLinkOpener::launch(const std::string& url) {
    if (webOpenLink(url.c_str())) return true;
    log_.write("links: the browser refused to open a new tab");
    return false;
}

}  // namespace pl
