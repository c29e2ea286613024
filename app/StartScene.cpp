/*
 * Loads one of two scenes by its literal name; a renamed scene needs its string changed here,
 * while operations() exposes the methods under their own names.
 */
#include "app/StartScene.h"

#include "platform/core/engine.h"

namespace pellora {

void StartScene::StartGarajeScene() {
    engine().loadScene("Garaj");
}

void StartScene::StartSampleScene() {
    engine().loadScene("SampleScene");
}

const pl::OperationTable& StartScene::operations() const {
    static const pl::OperationTable table{
        pl::op("StartGarajeScene", &StartScene::StartGarajeScene),
        pl::op("StartSampleScene", &StartScene::StartSampleScene)};
    return table;
}

}  // namespace pellora
