/*
 * Builds the set of services an engine runs with and returns the callbacks through which a
 * scenario drives the app. Settings and folders go in first because later steps read from them;
 * headless runs then get recording or scripted versions of the parts that would need a device or a
 * person. Some services are added only when none is registered, so a caller can put its own in
 * beforehand. The returned hooks hold pointers and references into the engine and its services, so
 * they must not be used once the engine is gone. The screenshot hook ends in saveScreenshot, which
 * reads the frame back and writes it as a PNG.
 */
#include "player/services_setup.h"

#include <filesystem>

#include "platform/audio/audio.h"
#include "platform/audio/recording_backend.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/device/camera_feed.h"
#include "platform/device/clock.h"
#include "platform/device/files.h"
#include "platform/device/folders.h"
#include "platform/device/gyroscope.h"
#include "platform/device/identity.h"
#include "platform/device/links.h"
#include "platform/device/permissions.h"
#include "platform/image/png_encode.h"
#include "platform/input/input.h"
#include "platform/net/http_service.h"
#include "platform/net/url.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/sdk/admob_sdk.h"
#include "platform/sdk/chartboost_sdk.h"
#include "platform/sdk/share_sheet.h"
#include "platform/tween/tweens.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_events.h"
#include "view/photo_files.h"
#ifdef __EMSCRIPTEN__
#include "platform/audio/web_audio_backend.h"
#include "platform/device/web_links.h"
#include "platform/sdk/web_share_sheet.h"
#endif

namespace pellora {

namespace {
#ifdef __EMSCRIPTEN__
using HostLinkOpener = pl::WebLinkOpener;
using HostShareSheet = pl::WebShareSheet;
#else
using HostLinkOpener = pl::XdgLinkOpener;
using HostShareSheet = pl::DialogShareSheet;
#endif
}  // namespace

PlayerServices installServices(pl::Engine& engine, const pl::Settings& settings,
                               const ServiceSetup& setup) {
    // The service is a copy, so changes made later to the caller's settings object do not show up
    // in it.
    engine.services().add(std::make_unique<pl::Settings>(settings));
    PlayerServices out;

    const pl::Folders folders =
        pl::resolveFolders(pl::FolderEnvironment::fromProcess(), setup.dataDir, engine.log());
    engine.services().add(std::make_unique<pl::Folders>(folders));

    std::unique_ptr<pl::SqlitePrefs> prefs =
        pl::SqlitePrefs::open(folders.data + "/prefs.sqlite", engine.log());
    // Taken before ownership moves to the engine below, which leaves prefs null; the object itself
    // stays where it is, so the watch and the hook can keep using this pointer.
    pl::SqlitePrefs* store = prefs.get();
    // Writes waiting for a locked or full file are retried by the store's thread in real time.
    engine.pendingWork().watch("prefs", [store] { return store->waitingWrites(); });
    out.hooks.prefs = store;
    // Handed over as the base type, so the service is registered as pl::Prefs and not as the
    // SQLite class.
    engine.services().add(std::unique_ptr<pl::Prefs>(std::move(prefs)));

    // In the window the mouse is finger 0 as well as the pointer.
    pl::InputOptions inputOptions;
    inputOptions.mouseAsTouch = !setup.headless;
    auto& input = engine.addSystemService(std::make_unique<pl::Input>(engine.log(), inputOptions));
    engine.addSystemService(std::make_unique<pl::UiEvents>());
    engine.addSystemService(std::make_unique<pl::Physics>(engine));
    engine.addSystemService(std::make_unique<pl::Tweens>(engine));

    // The browser build tries its backend in every run, while the desktop build tries SDL only
    // when there is a window.
    std::unique_ptr<pl::AudioBackend> backend;
#ifdef __EMSCRIPTEN__
    backend = pl::WebAudioBackend::open(engine.log());
#else
    if (!setup.headless) backend = pl::SdlAudioBackend::open(engine.log());
#endif
    // Reached in a headless desktop run and also when opening a device gave null, so a machine
    // without sound still runs and Audio has a backend either way.
    if (!backend) backend = std::make_unique<pl::RecordingBackend>();
    engine.addSystemService(std::make_unique<pl::Audio>(engine, std::move(backend)));

    // File URLs only when an ad endpoint is itself a file base (the sample shipped in content/).
    // A test may have registered a client with short time-outs of its own.
    if (!engine.services().find<pl::HttpService>()) {
        pl::HttpLimits httpLimits;
        // One file-based host out of the two is enough to turn this on.
        httpLimits.allowFile = pl::isFileUrl(settings.getString("adConfigHost")) ||
                               pl::isFileUrl(settings.getString("adFeedHost"));
        engine.addSystemService(std::make_unique<pl::HttpService>(engine.log(), httpLimits));
    }
    // Transfers and photos are real-time work the headless host paces its frames for.
    pl::HttpClient* http = &engine.services().get<pl::HttpService>().client();
    // The client is looked up after the block above, so one registered beforehand is watched just
    // like one added here.
    engine.pendingWork().watch("http", [http] { return http->activeCount(); });

    // Who the app is, the device clock, links and permissions, as the ad components use them.
    if (!engine.services().find<pl::AppIdentity>())
        engine.services().add(
            std::make_unique<pl::AppIdentity>(pl::AppIdentity{settings.getString("packageId")}));
    if (!engine.services().find<pl::Clock>())
        engine.services().add<pl::Clock>(std::make_unique<pl::SystemClock>());
    if (!engine.services().find<pl::LinkOpener>()) {
        // Held as the base type so that both branches register under pl::LinkOpener, the type the
        // check above looks for.
        std::unique_ptr<pl::LinkOpener> links;
        if (setup.headless)
            links = std::make_unique<pl::RecordingLinkOpener>(engine.log());
        else
            links = std::make_unique<HostLinkOpener>(engine.log());
        engine.services().add(std::move(links));
    }
    if (!engine.services().find<pl::PermissionService>())
        engine.services().add(std::make_unique<pl::PermissionService>(&engine.log()));

    // The camera feed, the gyroscope, the share sheet and the photo writer of the view.
    auto& feeds = engine.addSystemService(std::make_unique<pl::CameraFeedService>(
        engine.log(), pl::parseCameraSetting(settings.getString("camera", "auto"), setup.headless,
                                             engine.log())));
    // Has to come after the permission step: the lookup then finds either the caller's own service
    // or the one just added.
    feeds.setPermissions(engine.services().find<pl::PermissionService>());
    engine.addSystemService(std::make_unique<pl::Gyroscope>(
        pl::makeGyroSource(settings.getString("gyroscope", "auto"), setup.headless, engine.log())));
    if (setup.headless) {
        // Preset to the fallback named in the log line, since a bad setting only warns and does
        // not stop the run.
        pl::ShareResult shareResult = pl::ShareResult::Shared;
        if (!pl::parseShareResult(settings.getString("shareResult", "Shared"), shareResult))
            engine.log().write(
                "share: shareResult must be Shared, NotShared or Unknown; using Shared");
        engine.services().add<pl::ShareSheet>(
            std::make_unique<pl::ScriptedShareSheet>(engine, shareResult));
    } else {
        auto dialog = std::make_unique<HostShareSheet>(engine);
        // The reference is taken before the move empties dialog. The sheet is then known to the
        // engine in two roles: as the ShareSheet service, which owns it, and as a system added by
        // reference.
        HostShareSheet& sheet = *dialog;
        engine.services().add<pl::ShareSheet>(std::move(dialog));
        engine.addSystem(sheet);
    }
    PhotoWriter* photos = &engine.addSystemService(std::make_unique<PhotoWriter>(engine.log()));
    engine.pendingWork().watch("photos", [photos] { return photos->pending(); });

    // The simulated ad networks; in headless runs a shown ad closes by itself.
    const pl::AdNetworkBehaviour adBehaviour =
        pl::AdNetworkBehaviour::fromSettings(settings, setup.headless || setup.scripted);
    // Both networks get the same behaviour, so a change to the simulated ad settings affects them
    // alike.
    engine.addSystemService(std::make_unique<pl::MobileAds>(engine, adBehaviour));
    engine.addSystemService(std::make_unique<pl::Chartboost>(engine, adBehaviour));

    // What the scenario runner drives.
    pl::Engine* e = &engine;
    // Gives false both for an unknown name and for an object whose centre cannot be worked out, so
    // the caller must check the result before using centre.
    out.hooks.centreOf = [e](std::string_view name, pl::Vec2& centre) {
        pl::GameObject* o = e->find(name);
        return o && pl::UiEvents::screenCentreOf(*o, centre);
    };
    // Capturing input by reference binds to the Input object held by the engine, not to the local
    // name, so the hook still works after this function returns.
    out.hooks.touch = [&input](int id, int phase, float x, float y) {
        // 0 begins a touch and 1 moves it; any other number, such as 2 or 7, ends it.
        const pl::TouchPhase p = phase == 0   ? pl::TouchPhase::Began
                                 : phase == 1 ? pl::TouchPhase::Moved
                                              : pl::TouchPhase::Ended;
        input.feedTouch(id, p, x, y);
    };
    out.hooks.key = [&input](std::string_view key, bool down) { input.feedKey(key, down); };
    out.hooks.textOf = [e](std::string_view name) -> std::optional<std::string> {
        pl::GameObject* o = e->findAny(name);
        pl::Text* t = o ? o->getComponent<pl::Text>() : nullptr;
        // No object or no Text component gives nullopt, which keeps a missing label apart from one
        // whose text is empty.
        if (!t) return std::nullopt;
        return t->text;
    };
    // The function is copied but called only when a screenshot is taken, because the host may be
    // opened after the services are installed. If it was never set, saveScreenshot gets null and
    // reports that there is no frame.
    auto rendererOf = setup.renderer;
    out.hooks.screenshot = [e, rendererOf](const std::string& path) {
        return saveScreenshot(*e, rendererOf ? rendererOf() : nullptr, path);
    };
    return out;
}

bool saveScreenshot(pl::Engine& engine, pl::Renderer* renderer, const std::string& path) {
    if (!renderer || renderer->frameWidth() <= 0) {
        engine.log().write("player: no drawn frame to save as " + path);
        return false;
    }
    const pl::Picture shot = renderer->readPixels(0, 0, renderer->frameWidth(),
                                                  renderer->frameHeight(), pl::PixelFormat::RGB);
    const auto bytes = pl::encodePng(shot);
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // A bare file name such as shot.png has an empty parent and needs no folder. An error from
    // creating one is not examined here; the write below then fails and reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string error;
    if (!pl::writeFileAtomic(path, bytes, &engine.log(), &error)) {
        engine.log().write("player: cannot save the screenshot " + path + ": " + error);
        return false;
    }
    engine.log().write("player: saved " + path);
    return true;
}

}  // namespace pellora
