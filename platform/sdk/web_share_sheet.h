#pragma once
// The browser's share sheet: navigator.share with the picture where the browser can share
// files, else a download of it. The answer comes on a later frame: Shared (app "web-share" or
// "download"), NotShared when the user closed the sheet.

#include <memory>

#include "platform/sdk/share_sheet.h"

namespace pl {

class WebShareSheet final : public ShareSheet, public EngineSystem {
  public:
    explicit WebShareSheet(Engine& engine);
    ~WebShareSheet() override;
    void present(ShareContent content, ShareCallback done) override;
    bool isOpen() const override { return static_cast<bool>(done_); }
    void pollHost(Engine&) override;

    // The page's answer (0 Unknown, 1 Shared, 2 NotShared).
    void answered(int result, const char* app);

  private:
    Engine& engine_;
    ShareCallback done_;
    bool answered_ = false;
    ShareResult result_ = ShareResult::Unknown;
    std::string app_;
};

}  // namespace pl
