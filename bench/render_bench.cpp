// Frame time on the offscreen renderer (EGL + Mesa llvmpipe). BM_PlayScene: the play scene as
// a child sees it, a roaming creature of 40 parts, nine jewels, the translucent placement plane,
// contact shadows, a flashing point light, the camera feed behind it and the whole interface
// over it, with text; goals: median frame at most 16.7 ms at 1080 x 2340 and 6 ms at
// 540 x 1170. BM_ManyMeshes: the same with 300 more props (a few hundred meshes), for scale.
// The argument is the multisampling count (0 and 4; the renderer leaves multisampling off on a
// software rasteriser unless told otherwise, as here). work_ms is the CPU time of all threads.
// Before the benchmarks it measures process start to the first frame presented in an SDL
// window (offscreen video driver), goal 300 ms, and reports peak resident memory.
//   render_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/engine.h"
#include "platform/host/egl_offscreen_context.h"
#include "platform/host/window_host.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_objects.h"
#include "platform/ui/ui_overlay.h"

namespace {

double peakResidentMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

pl::MeshRenderer& addMesh(pl::Engine& e, pl::GameObject* parent, std::shared_ptr<pl::Mesh> mesh,
                          std::shared_ptr<pl::Material> mat, pl::Vec3 at) {
    pl::GameObject& o = e.createObject("part", parent);
    o.setLocalPosition(at);
    return o.addComponent<pl::MeshRenderer>(std::move(mesh), std::move(mat));
}

std::shared_ptr<pl::Material> material(pl::Color c, bool transparent = false) {
    auto m = std::make_shared<pl::Material>();
    m->setColor(c);
    m->transparent = transparent;
    return m;
}

pl::RectTransform& widget(pl::Engine& e, pl::GameObject& parent, pl::Vec2 min, pl::Vec2 max) {
    pl::RectTransform& r = pl::createUiObject(e, "w", parent);
    r.setAnchors(min, max);
    r.setOffsetMin({0, 0});
    r.setOffsetMax({0, 0});
    return r;
}

// The play scene: camera, feed canvas, creature, jewels, props, plane, light, interface.
struct PlayScene {
    pl::Engine engine;
    std::shared_ptr<pl::Texture> feed =
        std::make_shared<pl::Texture>(1280, 720, 4);  // RGBA, as the camera feed delivers
    pl::GameObject* creature = nullptr;
    pl::Light* flash = nullptr;

    PlayScene(int w, int h, int props) {
        engine.log().setStderr(false);
        engine.screen().width = w;
        engine.screen().height = h;
        pl::GameObject& cam = engine.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.setPosition({0, 1.4f, -1});
        cam.setEulerAngles({22, 0, 0});
        cam.addComponent<pl::Camera>();
        pl::GameObject& sun = engine.createObject("sun");
        sun.setEulerAngles({50, -30, 0});
        sun.addComponent<pl::Light>().type = pl::Light::Type::Directional;

        // The feed: a generated room picture.
        pl::Picture& p = feed->editPicture();
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) {
                std::uint8_t* px = &p.pixels[(static_cast<std::size_t>(y) * 1280 + x) * 4];
                px[0] = static_cast<std::uint8_t>(120 + y / 8);
                px[1] = static_cast<std::uint8_t>(110 + x / 16);
                px[2] = 100;
                px[3] = 255;
            }
        feed->markChanged();
        pl::Canvas& back = pl::createCanvas(engine, "feed");
        back.drawBehind3D = true;
        widget(engine, back.gameObject(), {0, 0}, {1, 1})
            .gameObject()
            .addComponent<pl::RawImage>()
            .texture = feed;

        // The creature: 40 parts.
        creature = &engine.createObject("creature");
        creature->setPosition({0, 0, 3});
        auto body = pl::shareMesh(pl::makeSphere(0.3f, 12, 16, pl::Color(0.95f, 0.55f, 0.2f)));
        auto limb = pl::shareMesh(pl::makeCylinder(0.05f, 0.3f, 10));
        auto skin = material(pl::Color(1, 1, 1));
        for (int i = 0; i < 40; ++i) {
            const float a = static_cast<float>(i) * 0.4f;
            auto& r = addMesh(
                engine, creature, i < 8 ? body : limb, skin,
                {0.3f * std::cos(a), 0.3f + 0.01f * static_cast<float>(i), 0.3f * std::sin(a)});
            r.castsContactShadow = i == 0;
        }
        // Nine jewels around the creature, then the props.
        auto gem = pl::shareMesh(pl::makeGem(0.1f, 0.15f, 8, pl::Color(0.3f, 0.9f, 0.5f)));
        auto box = pl::shareMesh(pl::makeBox({0.2f, 0.2f, 0.2f}, pl::Color(0.6f, 0.5f, 0.9f)));
        auto shiny = material(pl::Color(1, 1, 1));
        shiny->shininess = 0.9f;
        shiny->specular = 0.8f;
        for (int i = 0; i < 9; ++i) {
            const float a = static_cast<float>(i) * 0.7f;
            auto& r = addMesh(engine, nullptr, gem, shiny,
                              {1.4f * std::cos(a), 0.12f, 3 + 1.4f * std::sin(a)});
            r.castsContactShadow = true;
        }
        for (int i = 0; i < props; ++i) {
            const float x = static_cast<float>(i % 20) * 0.35f - 3.3f;
            const float z = static_cast<float>(i / 20) * 0.5f + 1.5f;
            auto& r = addMesh(engine, nullptr, i % 3 ? gem : box, shiny, {x, 0.1f, z});
            r.castsContactShadow = i % 10 == 0;
        }
        auto plane =
            pl::shareMesh(pl::makeDisc(1.0f, 48, pl::Color(1, 1, 1, 0.5f), pl::Color(1, 1, 1, 0)));
        auto marker = material(pl::Color(0.6f, 0.9f, 1, 0.8f), true);
        marker->unlit = true;
        marker->depthWrite = false;
        addMesh(engine, nullptr, plane, marker, {0, 0.001f, 3});
        pl::GameObject& fl = engine.createObject("shockwave light");
        fl.setPosition({0, 0.5f, 3});
        flash = &fl.addComponent<pl::Light>();
        flash->range = 4;

        // The interface: banner, points panel, grid of 24 buttons with labels, joystick.
        pl::Canvas& ui = pl::createCanvas(engine, "ui");
        ui.scaleMode = pl::Canvas::ScaleMode::ScaleWithScreenSize;
        ui.referenceResolution = {1080, 2340};
        ui.sortingOrder = 1;
        widget(engine, ui.gameObject(), {0, 0.93f}, {1, 1})
            .gameObject()
            .addComponent<pl::Image>()
            .color = pl::Color(0.1f, 0.1f, 0.1f, 0.9f);
        auto& points = widget(engine, ui.gameObject(), {0.05f, 0.85f}, {0.45f, 0.92f});
        points.gameObject().addComponent<pl::Image>().color = pl::Color(1, 0.8f, 0.2f, 0.95f);
        auto& label = widget(engine, points.gameObject(), {0, 0}, {1, 1});
        pl::Text& t = label.gameObject().addComponent<pl::Text>();
        t.text = "Puan: 12 450";
        t.fontSize = 48;
        t.alignment = pl::TextAnchor::MiddleCenter;
        for (int i = 0; i < 24; ++i) {
            const float x = static_cast<float>(i % 4) * 0.24f + 0.03f;
            const float y = static_cast<float>(i / 4) * 0.1f + 0.15f;
            auto& b = widget(engine, ui.gameObject(), {x, y}, {x + 0.2f, y + 0.08f});
            b.gameObject().addComponent<pl::Image>().color = pl::Color(1, 1, 1, 0.85f);
            auto& bl = widget(engine, b.gameObject(), {0, 0}, {1, 0.4f});
            pl::Text& bt = bl.gameObject().addComponent<pl::Text>();
            bt.text = i % 2 ? "Köpekbalığı" : "Şempanze";
            bt.fontSize = 28;
            bt.alignment = pl::TextAnchor::MiddleCenter;
        }
        widget(engine, ui.gameObject(), {0.05f, 0.02f}, {0.3f, 0.13f})
            .gameObject()
            .addComponent<pl::Image>()
            .color = pl::Color(1, 1, 1, 0.5f);
    }

    // Moves what moves each frame: the creature, the light's flash, the feed's new picture.
    void animate(int frame) {
        const float t = static_cast<float>(frame) * 0.033f;
        creature->setPosition({std::sin(t) * 0.8f, 0, 3 + std::cos(t) * 0.5f});
        creature->setEulerAngles({0, t * 40, 0});
        flash->intensity = 8 * std::fmod(t, 2.0f) / 2;
        feed->markChanged();
    }
};

void renderFrames(benchmark::State& state, int w, int h, int props, double firstFrameMs) {
    pl::EglOffscreenContext context;
    if (!context.open()) {
        state.SkipWithError(("no EGL device: " + context.error()).c_str());
        return;
    }
    PlayScene scene(w, h, props);
    pl::GlRendererOptions options;
    options.msaaSamples = static_cast<int>(state.range(0));
    options.msaaOnSoftware = true;  // measure what multisampling would cost
    pl::GlRenderer renderer(pl::EglOffscreenContext::procLookup(), scene.engine.log(), options);
    if (!renderer.valid()) {
        state.SkipWithError("renderer did not build");
        return;
    }
    renderer.setOverlaySource(pl::fillUiOverlay);
    int frame = 0;
    for (int i = 0; i < 3; ++i) {  // uploads and glyphs
        scene.animate(frame++);
        renderer.renderFrame(scene.engine);
    }
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    for (auto _ : state) {
        scene.animate(frame++);
        renderer.renderFrame(scene.engine);
        // Reading one pixel waits until the frame is really drawn.
        benchmark::DoNotOptimize(renderer.readPixels(0, 0, 1, 1, pl::PixelFormat::RGB));
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    auto ms = [](const rusage& u) {
        return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
               (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
    };
    // CPU time of all the rasteriser's threads per frame: the cost, whatever else runs.
    state.counters["work_ms"] =
        benchmark::Counter(ms(after) - ms(before), benchmark::Counter::kAvgIterations);
    state.counters["peak_MB"] = peakResidentMb();
    state.counters["first_frame_ms"] = firstFrameMs;
}

void registerBenchmarks(double firstFrameMs) {
    for (auto [label, props] : {std::pair{"BM_PlayScene_", 0}, std::pair{"BM_ManyMeshes_", 300}})
        for (auto [w, h] : {std::pair{1080, 2340}, std::pair{540, 1170}}) {
            const std::string name =
                std::string(label) + std::to_string(w) + "x" + std::to_string(h);
            benchmark::RegisterBenchmark(
                name.c_str(),
                [w = w, h = h, props = props, firstFrameMs](benchmark::State& s) {
                    renderFrames(s, w, h, props, firstFrameMs);
                })
                ->Arg(0)
                ->Arg(4)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
}

// Process start to the first frame presented in a window (SDL's offscreen driver when there is
// no display), measured once before the benchmarks run.
double measureFirstFrame() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    pl::Engine engine;
    engine.log().setStderr(false);
    engine.addSystemService(std::make_unique<pl::Input>(engine.log()));
    pl::WindowOptions o;
    o.vsync = false;
    pl::WindowHost host(engine, o);
    if (!host.open()) return -1;
    host.glRenderer()->setOverlaySource(pl::fillUiOverlay);
    host.run([&] { return host.firstFrameMilliseconds() < 0; });
    const double ms = host.firstFrameMilliseconds();
    std::fprintf(stderr, "render_bench: first frame presented %.0f ms after start\n", ms);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    registerBenchmarks(measureFirstFrame());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
