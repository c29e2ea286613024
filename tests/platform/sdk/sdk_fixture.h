#pragma once
// An engine with nothing but a simulated network, stepped frame by frame.

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/ui/button.h"

namespace pl::test {

struct SdkWorld {
    Engine engine;
    SdkWorld() { engine.log().setStderr(false); }
    ~SdkWorld() { engine.clear(); }
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i)
            engine.frame(dt);
    }
    // Taps the shown test ad's control `name` ("TestAdClose", "TestAdBody").
    bool tap(const char* name) {
        GameObject* o = engine.find(name);
        if (!o) return false;
        o->getComponent<Button>()->onClick.invoke(engine, "test");
        return true;
    }
};

inline AdNetworkBehaviour quick() {
    AdNetworkBehaviour b;
    b.loadDelaySeconds = 0.1f;
    b.rewardSeconds = 0.5f;
    b.autoCloseSeconds = 0;
    return b;
}

}  // namespace pl::test
