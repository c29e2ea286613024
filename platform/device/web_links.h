#pragma once
// Links in the browser: after the same check as the desktop's, a new tab with no way back to
// this page (window.open(url, "_blank", "noopener")).

#include "platform/device/links.h"

namespace pl {

class WebLinkOpener final : public LinkOpener {
  public:
    using LinkOpener::LinkOpener;

  private:
    bool launch(const std::string& url) override;
};

}  // namespace pl
