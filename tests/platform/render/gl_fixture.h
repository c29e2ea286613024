#pragma once
// A real offscreen renderer (EGL surfaceless + Mesa) on a small engine screen, for screenshot
// tests. Tests skip when no EGL device can be opened.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/host/egl_offscreen_context.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"

namespace pl::test {

struct Rgb {
    int r, g, b;
};

class GlFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 240;

    void SetUp() override {
        engine.log().setStderr(false);
        engine.screen().width = kWidth;
        engine.screen().height = kHeight;
        if (!context.open()) GTEST_SKIP() << "no EGL device: " << context.error();
        makeRenderer({});
    }

    // A renderer whose reads go through a pixel buffer and a fence, as the browser's does.
    void useReadsWithoutWaiting() {
        GlRendererOptions options;
        options.readWithoutWaiting = true;
        makeRenderer(options);
    }

    void makeRenderer(GlRendererOptions options,
                      GlProcLookup lookup = EglOffscreenContext::procLookup()) {
        options.msaaSamples = 0;  // exact edges for pixel checks
        renderer.reset();
        renderer = std::make_unique<GlRenderer>(lookup, engine.log(), options);
        ASSERT_TRUE(renderer->valid());
        renderer->setOverlaySource([this](Engine&, OverlayFrame& f) { f = overlay; });
    }

    // A camera at the origin looking along +z, clearing to `bg`.
    Camera& addCamera(Color bg = Color::black()) {
        GameObject& o = engine.createObject("Main Camera");
        o.setTag("MainCamera");
        Camera& c = o.addComponent<Camera>();
        c.background = bg;
        return c;
    }

    MeshRenderer& addMesh(const char* name, Mesh mesh, Color color, Vec3 at) {
        GameObject& o = engine.createObject(name);
        o.setPosition(at);
        auto mat = std::make_shared<Material>(name);
        mat->setColor(color);
        return o.addComponent<MeshRenderer>(shareMesh(std::move(mesh)), mat);
    }

    void draw() { renderer->renderFrame(engine); }

    // The colour at screen pixel (x, y), origin bottom left.
    Rgb at(int x, int y) {
        const Picture p = renderer->readPixels(x, y, 1, 1, PixelFormat::RGB);
        return {p.pixels[0], p.pixels[1], p.pixels[2]};
    }

    Engine engine;
    EglOffscreenContext context;
    std::unique_ptr<GlRenderer> renderer;
    OverlayFrame overlay;
};

}  // namespace pl::test
