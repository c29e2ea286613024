/*
 * Carries one flag across a scene reload: YenidenBaslat sets openedapp on the AppManager, and
 * onFirstEnabled hides the screen when it finds the flag set. onCreated has to resolve appM before
 * that check.
 */
#include "app/IlkAcilis.h"

#include "app/AppManager.h"
#include "platform/core/engine.h"

namespace pellora {

void IlkAcilis::onCreated() {
    // With no such object appM stays empty, and the flag is then neither read nor set.
    if (pl::GameObject* app = engine().findWithTag("appObj"))
        appM = app->getComponent<AppManager>();
}

void IlkAcilis::onFirstEnabled() {
    if (appM && appM->openedapp) gameObject().setActive(false);
    // The string matches an entry in operations(), so rename the two together.
    invoke("ButonAc", 2);
}

void IlkAcilis::ButonAc() {
    if (pl::GameObject* b = startbtn.get()) b->setActive(true);
    if (pl::GameObject* t = loadintxt.get()) t->setActive(false);
}

void IlkAcilis::YenidenBaslat() {
    // The load happens after this frame, so the flag is set before the new scene is made.
    engine().loadScene(engine().activeSceneIndex());
    if (appM) appM->openedapp = true;
}

const pl::OperationTable& IlkAcilis::operations() const {
    static const pl::OperationTable table{pl::op("ButonAc", &IlkAcilis::ButonAc),
                                          pl::op("YenidenBaslat", &IlkAcilis::YenidenBaslat)};
    return table;
}

void IlkAcilis::remapRefs(const pl::RefRemap& remap) {
    remap(startbtn);
    remap(loadintxt);
    remap(appM);
}

}  // namespace pellora
