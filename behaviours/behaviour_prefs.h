#pragma once
// The preference store the small behaviours read and write.

namespace pl {
class Engine;
class Prefs;
}  // namespace pl

namespace pellora {

// The engine's preference store. Without one (a host that registered none) an in-memory store
// is registered once, with a log line, so values last for this run only.
pl::Prefs& behaviourPrefs(pl::Engine& engine);

}  // namespace pellora
