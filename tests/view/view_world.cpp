/*
 * Builds and tears down the world a view test runs in. The constructor fills the engine with
 * services and keeps raw pointers to those a test drives, while the engine holds the objects. The
 * scratch folder comes first, since the folder paths handed to the services are built from it.
 */
#include "tests/view/view_world.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/null_renderer.h"
#include "platform/render/render_system.h"
#include "view/photo_files.h"

namespace pellora::test {

ScratchFolder::ScratchFolder() {
    // mkdtemp overwrites the six X's in place, so `pattern` holds the real folder name only after
    // it succeeds; on failure `path_` stays empty and the destructor removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "pellora-view-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

ViewWorld::ViewWorld(bool nullRenderer) {
    engine.log().setStderr(false);
    engine.screen().width = 1080;
    engine.screen().height = 2340;
    input = &engine.addSystemService(std::make_unique<pl::Input>(engine.log()));
    engine.addSystemService(std::make_unique<pl::UiEvents>());

    pl::CameraFeedConfig camera;
    camera.kind = pl::CameraFeedConfig::Kind::Scripted;
    feeds = &engine.addSystemService(std::make_unique<pl::CameraFeedService>(engine.log(), camera));
    auto source = std::make_unique<pl::ScriptedGyro>();
    // Taken before the move, which leaves `source` null.
    scriptedGyro = source.get();
    gyro = &engine.addSystemService(std::make_unique<pl::Gyroscope>(std::move(source)));

    folders.data = scratch.path() + "/data";
    folders.cache = scratch.path() + "/cache";
    std::filesystem::create_directories(folders.data);
    std::filesystem::create_directories(folders.cache);
    engine.services().add(std::make_unique<pl::Folders>(folders));
    engine.addSystemService(std::make_unique<PhotoWriter>(engine.log()));
    auto sheet = std::make_unique<pl::ScriptedShareSheet>(engine, pl::ShareResult::Shared);
    share = sheet.get();
    engine.services().add<pl::ShareSheet>(std::move(sheet));
    if (nullRenderer)
        engine.addSystemService(
            std::make_unique<pl::RenderSystem>(std::make_unique<pl::NullRenderer>()));
}

pl::GameObject& ViewWorld::canvas(const std::string& name) {
    return pl::createCanvas(engine, name).gameObject();
}

pl::Image& ViewWorld::box(pl::GameObject& parent, const std::string& name, pl::Vec2 centre,
                          pl::Vec2 size) {
    pl::RectTransform& r = pl::createUiObject(engine, name, parent);
    // Both anchors on one corner make the size delta the full size. With the middle pivot, a 100 x
    // 50 box at (200, 300) spans x 150 to 250 and y 275 to 325.
    r.setAnchors({0, 0}, {0, 0});
    r.setPivot({0.5f, 0.5f});
    r.setSizeDelta(size);
    r.setAnchoredPosition(centre);
    return r.gameObject().addComponent<pl::Image>();
}

}  // namespace pellora::test
