#pragma once
// The HTTP client as an engine service: polled once per frame in the host step, so finished
// transfers complete on the main thread before the frame's components run.

#include <memory>

#include "platform/core/system.h"
#include "platform/net/http_client.h"

namespace pl {

class HttpService final : public EngineSystem {
  public:
    explicit HttpService(Log& log, HttpLimits limits = {}) : client_(log, limits) {}
    HttpClient& client() { return client_; }
    void pollHost(Engine&) override { client_.poll(); }

  private:
    HttpClient client_;
};

}  // namespace pl
