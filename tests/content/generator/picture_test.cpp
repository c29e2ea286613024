// Grid button pictures: a badge without a GPU, the creature rendered through the off-screen
// studio with one, kept in the cache folder and read back on the next run.

#include <filesystem>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/device/folders.h"
#include "platform/host/headless_host.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/texture.h"
#include "tests/content/generator/generator_fixture.h"

using namespace pellora;

namespace {

const std::uint8_t* px(const pl::Picture& p, int x, int y) {
    return &p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4];
}

int opaqueShare(const pl::Picture& p) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            n += px(p, x, y)[3] > 200;
    return n * 100 / (p.width * p.height);
}

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("pellora-gen-" + std::to_string(::getpid()) + "-" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// An engine with the headless host: the offscreen GL renderer when `gl`, else the null one.
struct Studio {
    explicit Studio(bool gl, bool readWithoutWaiting = false)
        : host(engine, options(gl, readWithoutWaiting)) {
        engine.log().setStderr(false);
        host.start();
    }
    static pl::HeadlessOptions options(bool gl, bool readWithoutWaiting) {
        pl::HeadlessOptions o;
        o.useGl = gl;
        o.readWithoutWaiting = readWithoutWaiting;
        return o;
    }
    pl::Engine engine;
    pl::HeadlessHost host;
};

}  // namespace

TEST(Pictures, WithoutAGpuEachButtonGetsABadgeInTheCreaturesColours) {
    Studio s(false);
    CreatureFactoryOptions o;
    o.pictureSize = 96;
    CreatureFactory& f = CreatureFactory::install(s.engine, pellora::test::realCatalogue(), o);
    auto t = f.buttonPicture(0);
    ASSERT_TRUE(t);
    EXPECT_EQ(t, f.buttonPicture(0)) << "one texture per creature";
    const pl::Picture& p = t->picture();
    ASSERT_EQ(p.width, 96);
    ASSERT_EQ(p.height, 96);
    ASSERT_EQ(p.channels, 4);
    EXPECT_EQ(px(p, 0, 0)[3], 0) << "transparent corners";
    // The disc is the clownfish's orange between its rim and its letter.
    const std::uint8_t* c = px(p, 48, 20);
    EXPECT_EQ(c[3], 255);
    EXPECT_GT(c[0], 200);
    EXPECT_GT(c[0], c[2] + 100);
    EXPECT_EQ(f.pendingPictures(), 1);
    s.host.step();  // the frame's drawing step: the null renderer leaves the badge
    EXPECT_EQ(f.pendingPictures(), 0);
    EXPECT_EQ(f.picturesRendered(), 0);
    EXPECT_NE(f.buttonPicture(1)->picture().pixels, p.pixels) << "each creature its own badge";
}

// Pictures give way in a frame that is long already, but for three frames in a row at most.
TEST(Pictures, ALongFrameLeavesTheWorkToALaterOneButNotForever) {
    Studio s(false);
    CreatureFactoryOptions o;
    o.pictureSize = 64;
    o.busyFrameMillis = 0;  // every frame is long by the time the factory's turn comes
    CreatureFactory& f = CreatureFactory::install(s.engine, pellora::test::realCatalogue(), o);
    f.buttonPicture(0);
    for (int frame = 1; frame <= 3; ++frame) {
        s.host.step();
        EXPECT_EQ(f.pendingPictures(), 1) << "frame " << frame << " gave way";
    }
    s.host.step();
    EXPECT_EQ(f.pendingPictures(), 0) << "the fourth long frame in a row does the work";
}

TEST(Pictures, WithAGpuTheCreatureIsRenderedKeptOnDiskAndReadBack) {
    TempDir dir;
    std::vector<std::uint8_t> first;
    std::string file;
    {
        Studio s(true);
        if (!s.host.drawsWithGl()) GTEST_SKIP() << "no offscreen GL here";
        CreatureFactoryOptions o;
        o.pictureSize = 128;
        o.cacheFolder = (dir.path / "pictures").string();
        o.busyFrameMillis = 1e9f;  // an instrumented build's frames are long: never give way
        CreatureFactory& f = CreatureFactory::install(s.engine, pellora::test::realCatalogue(), o);
        auto t = f.buttonPicture(48);
        const std::vector<std::uint8_t> badge = t->picture().pixels;
        const auto version = t->version();
        s.host.step();  // rendered in the frame's drawing step
        EXPECT_EQ(f.picturesRendered(), 1);
        EXPECT_GT(t->version(), version) << "the renderer uploads the new pixels";
        const pl::Picture& p = t->picture();
        ASSERT_EQ(p.width, 128);
        ASSERT_EQ(p.channels, 4);
        EXPECT_NE(p.pixels, badge);
        EXPECT_EQ(px(p, 0, 0)[3], 0) << "transparent around the creature";
        EXPECT_GT(opaqueShare(p), 12) << "the dog fills the picture";
        EXPECT_LT(opaqueShare(p), 80);
        file = f.picturePath(48);
        EXPECT_TRUE(std::filesystem::exists(file));
        first = p.pixels;
        // A renderer that lost it with its context gets it again from the kept file.
        t->pixelsUploaded();
        EXPECT_FALSE(t->hasPixels());
        EXPECT_EQ(t->pixelsForUpload().pixels, first);
        // Another creature renders differently.
        auto other = f.buttonPicture(0);
        f.renderPendingPictures(s.engine);
        EXPECT_NE(other->picture().pixels, first);
    }
    {
        // The next run reads the kept picture instead of rendering.
        Studio s(false);
        CreatureFactoryOptions o;
        o.pictureSize = 128;
        o.cacheFolder = (dir.path / "pictures").string();
        CreatureFactory& f = CreatureFactory::install(s.engine, pellora::test::realCatalogue(), o);
        EXPECT_EQ(f.buttonPicture(48)->picture().pixels, first);
        EXPECT_EQ(f.picturesLoaded(), 1);
        EXPECT_EQ(f.pendingPictures(), 0);
    }
    {
        // A damaged file is logged and drawn again.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a png";
        Studio s(false);
        pl::LogCapture capture(s.engine.log());
        CreatureFactoryOptions o;
        o.pictureSize = 128;
        o.cacheFolder = (dir.path / "pictures").string();
        CreatureFactory& f = CreatureFactory::install(s.engine, pellora::test::realCatalogue(), o);
        f.buttonPicture(48);
        EXPECT_EQ(f.picturesLoaded(), 0);
        EXPECT_EQ(f.pendingPictures(), 1);
        EXPECT_TRUE(capture.contains("generator: the cached picture"));
    }
}

// Where read-backs do not wait for the GPU (the browser), a picture drawn in one frame is taken
// in a later one: the same picture, rows the right way up, as a read that waits gives.
TEST(Pictures, APictureReadWithoutWaitingIsThePictureReadAtOnce) {
    pl::Picture atOnce;
    {
        Studio s(true);
        if (!s.host.drawsWithGl()) GTEST_SKIP() << "no offscreen GL here";
        CreatureFactoryOptions o;
        o.pictureSize = 96;
        o.busyFrameMillis = 1e9f;
        CreatureFactory& f = CreatureFactory::install(s.engine, pellora::test::realCatalogue(), o);
        auto t = f.buttonPicture(48);
        s.host.step();
        ASSERT_EQ(f.picturesRendered(), 1);
        atOnce = t->picture();
    }
    Studio s(true, true);
    CreatureFactoryOptions o;
    o.pictureSize = 96;
    CreatureFactory& f = CreatureFactory::install(s.engine, pellora::test::realCatalogue(), o);
    auto t = f.buttonPicture(48);
    for (int frame = 0; frame < 100 && f.picturesRendered() == 0; ++frame) {
        s.host.step();
        if (f.picturesRendered() == 0) {
            EXPECT_EQ(f.pendingPictures(), 1) << "its read under way";
        }
    }
    ASSERT_EQ(f.picturesRendered(), 1);
    EXPECT_EQ(f.pendingPictures(), 0);
    ASSERT_EQ(t->picture().width, 96);
    EXPECT_EQ(t->picture().pixels, atOnce.pixels);
}

// A renderer whose reads stay under way while it lives, as a browser's do until the GPU has
// the picture; they read as lost once it goes.
class StalledRenderer final : public pl::Renderer {
  public:
    ~StalledRenderer() override { *alive_ = false; }
    void renderFrame(pl::Engine&) override {}
    pl::Picture readPixels(int, int, int w, int h, pl::PixelFormat f) override {
        return pl::blankPicture(w, h, f);
    }
    std::unique_ptr<pl::PixelRead> startCameraRead(pl::Camera&) override {
        return std::make_unique<Read>(alive_);
    }
    pl::Picture renderCameraToTarget(pl::Camera&) override { return {}; }
    int frameWidth() const override { return 0; }
    int frameHeight() const override { return 0; }
    std::string_view name() const override { return "stalled"; }

  private:
    struct Read final : pl::PixelRead {
        explicit Read(std::shared_ptr<bool> alive) : alive(std::move(alive)) {}
        std::optional<pl::Picture> take() override { return std::nullopt; }
        bool underWay() const override { return *alive; }
        bool rowsBottomUp() const override { return true; }
        std::shared_ptr<bool> alive;
    };
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A read under way when the renderer goes (the browser's context lost, then restored with a new
// renderer) is drawn again by the new one: the button gets its picture, not a badge for good.
TEST(Pictures, APictureLostWithTheRendererIsDrawnByTheNextOne) {
    CreatureFactoryOptions o;
    o.pictureSize = 96;
    o.busyFrameMillis = 1e9f;
    pl::Picture expected;
    {
        Studio s(true);
        if (!s.host.drawsWithGl()) GTEST_SKIP() << "no offscreen GL here";
        CreatureFactory& f = CreatureFactory::install(s.engine, pellora::test::realCatalogue(), o);
        auto t = f.buttonPicture(48);
        s.host.step();
        ASSERT_EQ(f.picturesRendered(), 1);
        expected = t->picture();
    }
    Studio s(true);
    pl::LogCapture capture(s.engine.log());
    CreatureFactory& f = CreatureFactory::install(s.engine, pellora::test::realCatalogue(), o);
    auto& render = s.engine.services().get<pl::RenderSystem>();
    render.replaceRenderer(std::make_unique<StalledRenderer>());
    auto t = f.buttonPicture(48);
    for (int frame = 0; frame < 3; ++frame)
        s.host.step();
    ASSERT_EQ(f.picturesRendered(), 0);
    ASSERT_EQ(f.pendingPictures(), 1) << "its read under way";
    // The context comes back empty: a new renderer on it, the old one and its reads gone.
    auto renewed = std::make_unique<pl::GlRenderer>(pl::EglOffscreenContext::procLookup(),
                                                    s.engine.log(), pl::GlRendererOptions{});
    ASSERT_TRUE(renewed->valid());
    render.replaceRenderer(std::move(renewed));
    for (int frame = 0; frame < 100 && f.picturesRendered() == 0; ++frame)
        s.host.step();
    EXPECT_TRUE(capture.contains("was lost with the screen; it is drawn again"));
    ASSERT_EQ(f.picturesRendered(), 1);
    EXPECT_EQ(f.pendingPictures(), 0);
    EXPECT_EQ(t->picture().pixels, expected.pixels);
}

TEST(Pictures, TheKeyFollowsTheEntryAndTheCacheSitsInTheAppsCacheFolder) {
    pl::Engine engine;
    engine.log().setStderr(false);
    engine.services().add(
        std::make_unique<pl::Folders>(pl::Folders{"/tmp/data", "/tmp/cache-root"}));
    CreatureCatalogue cat = pellora::test::realCatalogue();
    CreatureFactory& f = CreatureFactory::install(engine, cat);
    EXPECT_EQ(f.options().cacheFolder, "/tmp/cache-root/creature-pictures");
    EXPECT_EQ(&f, &CreatureFactory::install(engine, cat)) << "installed once";
    const std::string key = f.pictureKey(3);
    EXPECT_EQ(key.size(), 16u);
    EXPECT_EQ(f.picturePath(3), "/tmp/cache-root/creature-pictures/3-" + key + ".png");
    cat.creatures[3].colors.primary = {0, 1, 0, 1};
    pl::Log log;
    log.setStderr(false);
    CreatureFactory repainted(cat, log);
    EXPECT_NE(repainted.pictureKey(3), key) << "a new colour, a new picture";
    EXPECT_EQ(repainted.pictureKey(4), f.pictureKey(4));
    EXPECT_TRUE(repainted.picturePath(3).empty()) << "no cache folder: memory only";
}
