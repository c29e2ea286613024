/*
 * Asks the engine for the active scene's index at the time of the call, so no scene name is kept
 * here.
 */
#include "app/RestartSameScene.h"

#include "platform/core/engine.h"

namespace pellora {

void RestartSameScene::Restart() {
    engine().loadScene(engine().activeSceneIndex());
}

const pl::OperationTable& RestartSameScene::operations() const {
    static const pl::OperationTable table{pl::op("Restart", &RestartSameScene::Restart)};
    return table;
}

}  // namespace pellora
