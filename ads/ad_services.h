#pragma once
// What the ad components read from the platform: the package identifier, the two endpoints, the
// device clock and the link handler, each with a safe fallback when the service is missing.

#include <chrono>
#include <string>
#include <string_view>

namespace pl {
class Engine;
class GameObject;
class HttpClient;
}  // namespace pl

namespace pellora {

// A yes/no setting of the ads ("childDirected", "underAgeOfConsent", "parentalGate"); `def`
// without a Settings service.
bool adFlag(const pl::Engine& engine, std::string_view key, bool def);
// The app's package identifier (AppIdentity, else the "packageId" setting).
std::string appPackageId(const pl::Engine& engine);
// The configuration endpoint: the "adConfigHost" base with "/adManager.txt" appended.
std::string adConfigUrl(const pl::Engine& engine);
// The in-house feed endpoint: the "adFeedHost" base with "/quelvoAd.txt" appended.
std::string adFeedUrl(const pl::Engine& engine);
// A base URL as the settings give it, with "file:RELATIVE" made absolute against the source
// tree or the installed data folder.
std::string resolveAdBase(std::string_view base);
// A picture link of the feed: absolute links stay, relative ones are taken from the feed's own
// folder. Empty when the link may not be fetched (a file link from a feed that is not a file).
std::string resolveFeedLink(std::string_view feedUrl, std::string_view link);
// The engine's HTTP client (HttpService, else an HttpClient service), or null.
pl::HttpClient* httpClient(pl::Engine& engine);
// The device's clock (Clock service, else the system clock).
std::chrono::system_clock::time_point deviceNow(const pl::Engine& engine);
// Opens a web or store link with the system's handler; anything else is logged and ignored
// (`who` prefixes the log line). An empty link opens nothing. Unless the "parentalGate" setting
// is false, an allowed link goes to the grown-up gate ("ParentalGate" on the object tagged
// "parentalGate") instead, and nothing opens where there is no gate.
void openAdLink(pl::Engine& engine, std::string_view who, std::string_view url);
// The first object named `name` below `go` (depth first, hidden ones included), or null.
pl::GameObject* findDescendantNamed(pl::GameObject* go, const std::string& name);
// The first object of the active scene named `name` (roots in order, each root's name before
// its subtree), or null.
pl::GameObject* findInActiveScene(const pl::Engine& engine, const std::string& name);
// Calls PuanManager.OdulluGecisIzlendi on the object tagged "sceneObj"; returns that object.
pl::GameObject* grantRewardOnScene(pl::Engine& engine);

}  // namespace pellora
