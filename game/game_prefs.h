#pragma once
// The preference store the play scene reads and writes.

namespace pl {
class Engine;
class Prefs;
}  // namespace pl

namespace pellora {

// The engine's preference store. Without one (a host that registered none) an in-memory store
// is registered once, with a log line, so values last for this run only.
pl::Prefs& gamePrefs(pl::Engine& engine);

}  // namespace pellora
