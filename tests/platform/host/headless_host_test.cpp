#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/host/headless_host.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"

namespace pl {
namespace {

class Headless : public ::testing::Test {
  protected:
    Headless() {
        engine.log().setStderr(false);
        engine.screen().width = 90;
        engine.screen().height = 195;
    }
    Engine engine;
};

TEST_F(Headless, RunsTheGivenFramesAtAFixedDuration) {
    HeadlessHost host(engine, {0.05f, false, 0});
    EXPECT_EQ(host.run(10), 10);
    EXPECT_EQ(engine.time().frameCount(), 10);
    EXPECT_NEAR(engine.time().time(), 0.5, 1e-4);
    EXPECT_EQ(host.renderer().name(), "null");
    EXPECT_EQ(engine.services().get<RenderSystem>().framesPresented(), 10);
}

TEST_F(Headless, StopsWhenAskedToQuit) {
    HeadlessHost host(engine, {0.02f, false, 0});
    int seen = 0;
    const int ran = host.run(-1, [&] {
        if (++seen == 4) host.requestQuit();
        return true;
    });
    EXPECT_EQ(ran, 3);
    EXPECT_TRUE(host.quitRequested());
}

TEST_F(Headless, DrawsWithOffscreenGlWhenThereIsADevice) {
    HeadlessHost host(engine, {0.02f, true, 0});
    host.start();
    if (!host.drawsWithGl()) GTEST_SKIP() << "no EGL device";
    GameObject& cam = engine.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>().background = Color(0, 1, 0, 1);
    host.run(2);
    EXPECT_EQ(host.renderer().name(), "gl");
    EXPECT_EQ(host.renderer().frameWidth(), 90);
    const Picture p = host.renderer().readPixels(0, 0, 90, 195, PixelFormat::RGB);
    EXPECT_EQ(p.pixels[1], 255);
    EXPECT_EQ(p.pixels[0], 0);
}

TEST(HeadlessLifetime, EngineMayOutliveTheHost) {
    Engine engine;
    engine.log().setStderr(false);
    {
        HeadlessHost host(engine, {0.02f, true, 0});
        host.run(1);
    }
    engine.frame(0.02f);  // the renderer still has its context
    SUCCEED();
}

}  // namespace
}  // namespace pl
