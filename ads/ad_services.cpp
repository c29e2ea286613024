/*
 * Looks up optional platform services for the ad code, builds its URLs, opens its links and
 * searches the scene by name. Where a service is not registered, the lookups fall back to a
 * default value, another service or null. The two endpoint addresses take the same path: a
 * setting, then resolveAdBase, then urlJoin with a fixed file name. A link to be opened passes the
 * link check first and then, unless a setting turns it off, the grown-up gate.
 */
#include "ads/ad_services.h"

#include <filesystem>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/settings.h"
#include "platform/device/clock.h"
#include "platform/device/identity.h"
#include "platform/device/links.h"
#include "platform/net/http_service.h"
#include "platform/net/url.h"

#ifndef PELLORA_SOURCE_DIR
// The build may define the source tree's path; without it the working folder takes its place.
#define PELLORA_SOURCE_DIR "."
#endif

namespace pellora {

namespace {

std::string setting(const pl::Engine& engine, std::string_view key, std::string_view def) {
    // The cast lets callers that hold a const engine reach services(); only a lookup and a read
    // follow.
    auto& services = const_cast<pl::Engine&>(engine).services();
    if (const pl::Settings* s = services.find<pl::Settings>()) return s->getString(key, def);
    return std::string(def);
}

// Folders that may hold the shipped content: the source tree, then the installed data folder
// next to the executable.
std::vector<std::filesystem::path> contentRoots() {
    std::vector<std::filesystem::path> roots{PELLORA_SOURCE_DIR};
    std::error_code ec;
    // On Linux this link names the running program. Where it cannot be read, ec is set and the
    // source tree is the only root.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // The two parent_path calls drop the program's name and its folder: /opt/app/bin/game leads to
    // /opt/app/share/pellora.
    if (!ec) roots.push_back(exe.parent_path().parent_path() / "share" / "pellora");
    return roots;
}

}  // namespace

bool adFlag(const pl::Engine& engine, std::string_view key, bool def) {
    auto& services = const_cast<pl::Engine&>(engine).services();
    const pl::Settings* s = services.find<pl::Settings>();
    return s ? s->getBool(key, def) : def;
}

std::string appPackageId(const pl::Engine& engine) {
    auto& services = const_cast<pl::Engine&>(engine).services();
    // An identity service with an empty packageId is treated like a missing one, and the setting
    // decides.
    if (const pl::AppIdentity* id = services.find<pl::AppIdentity>(); id && !id->packageId.empty())
        return id->packageId;
    return setting(engine, "packageId", "com.pellora.animals3d");
}

std::string resolveAdBase(std::string_view base) {
    if (!pl::isFileUrl(base)) return std::string(base);
    std::string_view rest = base.substr(5);                // after "file:"
    if (rest.starts_with("//")) return std::string(base);  // file:///absolute
    const std::filesystem::path rel{std::string(rest)};
    if (rel.is_absolute()) return "file://" + rel.string();
    // The first root that holds the path wins, so the source tree takes precedence over the
    // installed data folder.
    for (const auto& root : contentRoots()) {
        std::error_code ec;
        if (std::filesystem::exists(root / rel, ec))
            return "file://" +
                   std::filesystem::absolute(root / rel, ec).lexically_normal().string();
    }
    return "file://" + (contentRoots().front() / rel).lexically_normal().string();
}

std::string adConfigUrl(const pl::Engine& engine) {
    return pl::urlJoin(resolveAdBase(setting(engine, "adConfigHost", "file:content/ads")),
                       "/adManager.txt");
}

std::string adFeedUrl(const pl::Engine& engine) {
    return pl::urlJoin(resolveAdBase(setting(engine, "adFeedHost", "file:content/ads")),
                       "/quelvoAd.txt");
}

std::string resolveFeedLink(std::string_view feedUrl, std::string_view link) {
    if (link.find("://") != std::string_view::npos) {
        // Only a feed read from a file may point at files.
        if (pl::isFileUrl(link) && !pl::isFileUrl(feedUrl)) return {};
        return std::string(link);
    }
    // Two dots in a row refuse a relative link wherever they stand, even within a file name such
    // as a..b.png.
    if (link.empty() || link.find("..") != std::string_view::npos) return {};
    if (link.front() == '/') {
        // From the root of the feed's own server.
        const auto scheme = feedUrl.find("://");
        if (scheme == std::string_view::npos) return {};
        const auto pathStart = feedUrl.find('/', scheme + 3);
        return std::string(feedUrl.substr(0, pathStart)) + std::string(link);
    }
    const auto slash = feedUrl.rfind('/');
    if (slash == std::string_view::npos) return {};
    // Keeps the feed's folder with its slash and replaces the file name: a feed at
    // ads/quelvoAd.txt and the link cat.png give ads/cat.png.
    return std::string(feedUrl.substr(0, slash + 1)) + std::string(link);
}

pl::HttpClient* httpClient(pl::Engine& engine) {
    if (pl::HttpService* s = engine.services().find<pl::HttpService>()) return &s->client();
    return engine.services().find<pl::HttpClient>();
}

std::chrono::system_clock::time_point deviceNow(const pl::Engine& engine) {
    auto& services = const_cast<pl::Engine&>(engine).services();
    if (const pl::Clock* c = services.find<pl::Clock>()) return c->now();
    return std::chrono::system_clock::now();
}

void openAdLink(pl::Engine& engine, std::string_view who, std::string_view url) {
    if (url.empty()) return;
    // The check comes before the gate, so a refused link is logged and the gate is never asked
    // about it.
    const pl::LinkVerdict verdict = pl::checkLink(url);
    if (verdict != pl::LinkVerdict::Allowed) {
        engine.log().write(std::string(who) + ": link ignored (" +
                           std::string(pl::linkVerdictText(verdict)) + ")");
        return;
    }
    // A child taps anything: unless the gate is turned off, the link goes to the grown-up gate,
    // which opens it only after a right answer. No gate, no link.
    if (adFlag(engine, "parentalGate", true)) {
        // The gate is found by tag and called by name, so this code needs no knowledge of its
        // type.
        pl::GameObject* holder = engine.findWithTag("parentalGate");
        pl::Component* gate = holder ? holder->findComponent("ParentalGate") : nullptr;
        if (gate)
            gate->call("Ask", std::string(url));
        else
            engine.log().write(std::string(who) + ": no grown-up gate; link not opened");
        return;
    }
    // Reached only with the "parentalGate" setting turned off.
    if (pl::LinkOpener* opener = engine.services().find<pl::LinkOpener>())
        opener->open(url);
    else
        engine.log().write(std::string(who) + ": no link handler for " + std::string(url));
}

pl::GameObject* findDescendantNamed(pl::GameObject* go, const std::string& name) {
    if (!go) return nullptr;
    for (int i = 0; i < go->childCount(); ++i) {
        pl::GameObject* c = go->child(i);
        // An object being destroyed is skipped with its whole subtree, so nothing below it is
        // found either.
        if (!c || c->isDying()) continue;
        // A child is compared before its own subtree, and that subtree before the next sibling;
        // `go` itself is not compared.
        if (c->name() == name) return c;
        if (pl::GameObject* found = findDescendantNamed(c, name)) return found;
    }
    return nullptr;
}

pl::GameObject* findInActiveScene(const pl::Engine& engine, const std::string& name) {
    for (pl::GameObject* root : engine.rootObjects()) {
        if (!root || root->isDying()) continue;
        if (root->name() == name) return root;
        if (pl::GameObject* found = findDescendantNamed(root, name)) return found;
    }
    return nullptr;
}

pl::GameObject* grantRewardOnScene(pl::Engine& engine) {
    pl::GameObject* scene = engine.findWithTag("sceneObj");
    if (!scene) return nullptr;
    // Called by name: the points live in the game library, which builds on this one.
    if (pl::Component* puan = scene->findComponent("PuanManager")) puan->call("OdulluGecisIzlendi");
    // Returned even when the scene object has no PuanManager, so a non-null result does not prove
    // that the reward was counted.
    return scene;
}

}  // namespace pellora
