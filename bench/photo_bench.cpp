// The photo button's costs at 1080 x 2340 on the offscreen renderer (EGL + Mesa llvmpipe),
// with a scene like the play screen's: the drawn room behind, a creature of a few dozen parts,
// jewels, and controls over it.
//   BM_PhotoMainThread  what the photo costs the main thread: the read-back of the drawn frame
//                       at the end of the frame and the hand-off to the writer threads.
//                       Goal: at most 3 ms.
//   BM_ReadPixelsRgb    for comparison, the renderer's general top-down RGB read-back.
//   BM_CutOutCapture    the cut-out the photo button also saves (CameraCapture): one more
//                       drawing of the view at half size with alpha, read back at the press.
//   BM_PhotoEncode      the PNG encoding of the 24-bit picture, done on the writer thread.
//                       Goal: median at most 40 ms.
//   BM_PhotoFile        the writer threads' whole job: alpha dropped, encoding, temporary
//                       file, rename.
//   photo_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/core/engine.h"
#include "platform/device/camera_feed.h"
#include "platform/device/files.h"
#include "platform/device/folders.h"
#include "platform/host/egl_offscreen_context.h"
#include "platform/image/png_encode.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/render_system.h"
#include "platform/render/render_target.h"
#include "platform/ui/aspect_ratio_fitter.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_objects.h"
#include "platform/ui/ui_overlay.h"
#include "view/CameraAsBackground.h"
#include "view/CameraBackgroundFrame.h"
#include "view/CameraCapture.h"
#include "view/photo_files.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 2340;

std::shared_ptr<pl::Material> material(pl::Color c) {
    auto m = std::make_shared<pl::Material>();
    m->setColor(c);
    return m;
}

// The scene, drawn by the GL renderer; null `renderer` when no EGL device opens.
struct PhotoScene {
    pl::EglOffscreenContext context;
    pl::Engine engine;
    pl::GlRenderer* renderer = nullptr;
    std::string folder;

    PhotoScene() {
        engine.log().setStderr(false);
        engine.screen().width = kWidth;
        engine.screen().height = kHeight;
        if (!context.open()) return;
        pl::GlRendererOptions options;
        options.msaaSamples = 0;
        auto gl = std::make_unique<pl::GlRenderer>(pl::EglOffscreenContext::procLookup(),
                                                   engine.log(), options);
        if (!gl->valid()) return;
        gl->setOverlaySource(pl::fillUiOverlay);
        renderer = gl.get();
        engine.addSystemService(std::make_unique<pl::RenderSystem>(std::move(gl)));
        pl::CameraFeedConfig room;
        room.kind = pl::CameraFeedConfig::Kind::Room;
        engine.addSystemService(std::make_unique<pl::CameraFeedService>(engine.log(), room));
        engine.addSystemService(std::make_unique<pellora::PhotoWriter>(engine.log()));
        folder = (std::filesystem::temp_directory_path() / "pellora-photo-bench").string();
        std::filesystem::create_directories(folder);
        engine.services().add(std::make_unique<pl::Folders>(pl::Folders{folder, folder}));

        pl::Engine::BuildScope scope(engine);
        pl::GameObject& cam = engine.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.setPosition({0, 1.6f, -2});
        cam.setEulerAngles({25, 0, 0});
        pl::Camera& camera = cam.addComponent<pl::Camera>();
        camera.clearColor = true;
        engine.createObject("sun").addComponent<pl::Light>().type = pl::Light::Type::Directional;

        // The room behind, as the play screen shows the camera feed.
        pl::Canvas& back = pl::createCanvas(engine, "CameraBackground");
        back.drawBehind3D = true;
        pl::RectTransform& frame = pl::createUiObject(engine, "CameraFrame", back.gameObject());
        pl::RectTransform& picture = pl::createUiObject(engine, "CameraImage", frame.gameObject());
        auto& image = picture.gameObject().addComponent<pl::RawImage>();
        auto& fitter = picture.gameObject().addComponent<pl::AspectRatioFitter>();
        fitter.aspectMode = pl::AspectRatioFitter::AspectMode::EnvelopeParent;
        frame.gameObject().addComponent<pellora::CameraBackgroundFrame>().picture =
            &picture.gameObject();
        auto& bg = back.gameObject().addComponent<pellora::CameraAsBackground>();
        bg.image = &image;
        bg.arf = &fitter;

        // A creature of 30 parts and six jewels on the floor in front.
        pl::GameObject& creature = engine.createObject("creature");
        creature.setPosition({0, 0, 3});
        auto body = pl::shareMesh(pl::makeSphere(0.35f, 12, 16, pl::Color(1, 0.5f, 0.1f)));
        auto fin = pl::shareMesh(pl::makeBox({0.05f, 0.2f, 0.3f}, pl::Color(1, 1, 1)));
        for (int i = 0; i < 30; ++i) {
            pl::GameObject& part = engine.createObject("part", &creature);
            const float a = static_cast<float>(i) * 0.6f;
            part.setLocalPosition({0.3f * std::cos(a), 0.4f + 0.02f * i, 0.3f * std::sin(a)});
            part.addComponent<pl::MeshRenderer>(i < 6 ? body : fin, material(pl::Color::white()));
        }
        auto gem = pl::shareMesh(pl::makeGem(0.12f, 0.18f, 8, pl::Color(0.3f, 0.9f, 0.5f)));
        for (int i = 0; i < 6; ++i) {
            pl::GameObject& g = engine.createObject("jewel");
            g.setPosition({std::cos(i * 1.1f) * 1.2f, 0.1f, 3 + std::sin(i * 1.1f) * 1.2f});
            g.addComponent<pl::MeshRenderer>(gem, material(pl::Color::white()));
        }

        // Controls over it.
        pl::Canvas& ui = pl::createCanvas(engine, "ui");
        ui.sortingOrder = 1;
        for (int i = 0; i < 8; ++i) {
            pl::RectTransform& r = pl::createUiObject(engine, "control", ui.gameObject());
            r.setAnchors({0.1f + 0.1f * i, 0.05f}, {0.18f + 0.1f * i, 0.1f});
            r.setSizeDelta({0, 0});
            r.gameObject().addComponent<pl::Image>().color = pl::Color(0.3f, 0.6f, 1, 0.9f);
        }
    }

    bool ok() const { return renderer != nullptr; }
    void draw() { engine.frame(1 / 60.0f); }
    pl::Picture capture() {
        return renderer->readPixels(0, 0, kWidth, kHeight, pl::PixelFormat::RGB);
    }
    pl::PngWriter& writer() { return engine.services().find<pellora::PhotoWriter>()->writer(); }
};

PhotoScene& scene() {
    static PhotoScene s;
    static bool warmed = false;
    if (s.ok() && !warmed) {
        for (int i = 0; i < 3; ++i)
            s.draw();  // the feed's first frame arrives, the fitter lays out
        warmed = true;
    }
    return s;
}

// Draws a frame and waits until the rasteriser has finished it, as a presented frame has.
void drawFinished(PhotoScene& s) {
    s.draw();
    benchmark::DoNotOptimize(s.renderer->readPixels(0, 0, 1, 1, pl::PixelFormat::RGB));
}

void BM_PhotoMainThread(benchmark::State& state) {
    PhotoScene& s = scene();
    if (!s.ok()) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    const std::string path = s.folder + "/shared img.png";
    auto* photos = s.engine.services().find<pellora::PhotoWriter>();
    for (auto _ : state) {
        state.PauseTiming();
        drawFinished(s);
        state.ResumeTiming();
        // What TakeScreenshotAndShare does on the main thread once the frame is drawn.
        pellora::writeScreenPhoto(s.engine, s.renderer->readFrameBottomUp(), path, nullptr);
        state.PauseTiming();
        photos->waitUntilIdle(std::chrono::seconds(10));
        s.writer().poll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PhotoMainThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

// For comparison: the renderer's general read-back of the screen as top-down RGB.
void BM_ReadPixelsRgb(benchmark::State& state) {
    PhotoScene& s = scene();
    if (!s.ok()) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        drawFinished(s);
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.capture());
    }
}
BENCHMARK(BM_ReadPixelsRgb)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

// The cut-out the same button saves: the view camera drawn once more into a half-size target
// with alpha and read back (CameraCapture), on the main thread at the press.
void BM_CutOutCapture(benchmark::State& state) {
    PhotoScene& s = scene();
    if (!s.ok()) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    pl::GameObject& obj = s.engine.createObject("CaptureCamera", s.engine.findAny("Main Camera"));
    auto& cam = obj.addComponent<pl::Camera>();
    cam.background = pl::Color::clear();
    cam.targetTexture = std::make_shared<pl::RenderTarget>(kWidth / 2, kHeight / 2, true);
    cam.setEnabled(false);
    auto& capture = obj.addComponent<pellora::CameraCapture>();
    capture.Camera = &cam;
    auto* photos = s.engine.services().find<pellora::PhotoWriter>();
    for (auto _ : state) {
        state.PauseTiming();
        drawFinished(s);
        state.ResumeTiming();
        capture.Capture();
        state.PauseTiming();
        photos->waitUntilIdle(std::chrono::seconds(10));
        s.writer().poll();
        state.ResumeTiming();
    }
    s.engine.destroy(obj);
}
BENCHMARK(BM_CutOutCapture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

// The 24-bit picture the writer thread encodes (rows bottom up, as read back).
pl::Picture screenPicture(PhotoScene& s) {
    drawFinished(s);
    pl::Picture shot = s.renderer->readFrameBottomUp();
    pellora::dropAlphaInPlace(shot);
    return shot;
}

void BM_PhotoEncode(benchmark::State& state) {
    PhotoScene& s = scene();
    if (!s.ok()) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    const pl::Picture shot = screenPicture(s);
    pl::PngOptions options;
    options.flipRows = true;
    if (const char* save = std::getenv("PHOTO_BENCH_SAVE"))
        pl::writeFileAtomic(save, pl::encodePng(shot, options));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> png = pl::encodePng(shot, options);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["file_kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_PhotoEncode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The worker threads' whole job: alpha dropped, encoded, temporary file, rename.
void BM_PhotoFile(benchmark::State& state) {
    PhotoScene& s = scene();
    if (!s.ok()) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    drawFinished(s);
    const pl::Picture read = s.renderer->readFrameBottomUp();
    const std::string path = s.folder + "/shared img.png";
    pl::PngOptions options;
    options.flipRows = true;
    for (auto _ : state) {
        state.PauseTiming();
        pl::Picture shot = read;
        state.ResumeTiming();
        pellora::dropAlphaInPlace(shot);
        benchmark::DoNotOptimize(pl::writeFileAtomic(path, pl::encodePng(shot, options)));
    }
}
BENCHMARK(BM_PhotoFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
