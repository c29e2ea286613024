/*
 * Looks up the preference store and creates one in memory if there is none; the engine's services
 * own the new store, so later calls find it and log nothing.
 */
#include "behaviours/behaviour_prefs.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"

namespace pellora {

pl::Prefs& behaviourPrefs(pl::Engine& engine) {
    if (auto* prefs = engine.services().find<pl::Prefs>()) return *prefs;
    engine.log().write("prefs: no preference store registered; values kept in memory");
    return engine.services().add<pl::Prefs>(std::make_unique<pl::MemoryPrefs>());
}

}  // namespace pellora
