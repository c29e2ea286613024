/*
 * Runs the rendering path without a graphics device. A RenderSystem inside the engine drives a
 * NullRenderer once per frame and fires the present callbacks. The renderer is also called
 * directly to check the sizes of the pictures it returns.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/null_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/render_target.h"

namespace pl {
namespace {

TEST(NullRenderer, FramesRenderAndPresentInTheRenderStep) {
    Engine engine;
    engine.log().setStderr(false);
    engine.screen().width = 300;
    engine.screen().height = 650;
    // The engine takes ownership of the system and the system of the renderer, so both are reached
    // through references from here on.
    auto& sys =
        engine.addSystemService(std::make_unique<RenderSystem>(std::make_unique<NullRenderer>()));
    int presented = 0, first = 0;
    sys.setPresent([&] { ++presented; });
    sys.setFirstPresented([&] { ++first; });
    engine.frame(0.016f);
    engine.frame(0.016f);
    // The downcast holds because the system was built with a NullRenderer above.
    auto& r = static_cast<NullRenderer&>(sys.renderer());
    EXPECT_EQ(r.framesRendered(), 2);
    EXPECT_EQ(presented, 2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(r.frameWidth(), 300);
    const Picture p = r.readPixels(0, 0, 300, 650, PixelFormat::RGB);
    EXPECT_TRUE(p.valid());
    EXPECT_EQ(p.channels, 3);
    EXPECT_EQ(p.pixels.size(), 300u * 650u * 3u);
}

TEST(NullRenderer, OffscreenCameraGivesItsTargetSize) {
    Engine engine;
    engine.log().setStderr(false);
    NullRenderer r;
    Camera& cam = engine.createObject("cam").addComponent<Camera>();
    cam.targetTexture = std::make_shared<RenderTarget>(64, 48, true);
    const Picture p = r.renderCameraToTarget(cam);
    EXPECT_EQ(p.width, 64);
    EXPECT_EQ(p.height, 48);
    EXPECT_EQ(p.channels, 4);
    // With no target the picture falls back to the screen's size.
    cam.targetTexture.reset();
    EXPECT_EQ(r.renderCameraToTarget(cam).width, engine.screen().width);
}

}  // namespace
}  // namespace pl
