/*
 * The first copy created sets a flag on AppManager and asks to survive scene loads; a later copy
 * finds the flag set and destroys itself. The surviving copy then schedules a call that hides the
 * canvas AppManager refers to. The flag lives on AppManager because it must outlast any one copy
 * of this canvas, so the object tagged "appObj" has to exist before onCreated runs.
 */
#include "app/AcilisLoadingCanvas.h"

#include "ads/AdmobManager.h"
#include "app/AppManager.h"
#include "platform/core/engine.h"

namespace pellora {

void AcilisLoadingCanvas::onCreated() {
    log("xxx AcilisLoadingCanvas Awake()");
    if (pl::GameObject* app = engine().findWithTag("appObj")) {
        appObj = app->ref();
        appM = app->getComponent<AppManager>();
        admobM = app->getComponent<AdmobManager>();
    }
    if (appM && appM->uygulamaAcildiMi) {
        log("xxx AcilisLoadingCanvas: the app is open already, this copy goes");
        duplicate_ = true;
        engine().destroy(gameObject());
        log("Acilis Destroy Oldu");
        return;
    }
    log("xxx AcilisLoadingCanvas: first opening");
    if (appM) appM->uygulamaAcildiMi = true;
    engine().dontDestroyOnLoad(gameObject());
}

void AcilisLoadingCanvas::onFirstEnabled() {
    // Keeps a copy that has given itself up from scheduling a time-out of its own.
    if (duplicate_) return;
    log("xxx AcilisLoadingCanvas Start()");
    // The method is named by a string, which has to match its entry in operations().
    invoke("AcilisReklamiZamanAsimi", 10);
}

void AcilisLoadingCanvas::AcilisReklamiZamanAsimi() {
    if (appM)
        if (pl::GameObject* canvas = appM->acilisLoadingCanvas.get()) canvas->setActive(false);
}

const pl::OperationTable& AcilisLoadingCanvas::operations() const {
    static const pl::OperationTable table{
        pl::op("AcilisReklamiZamanAsimi", &AcilisLoadingCanvas::AcilisReklamiZamanAsimi)};
    return table;
}

void AcilisLoadingCanvas::remapRefs(const pl::RefRemap& remap) {
    remap(appM);
    remap(admobM);
    remap(appObj);
}

}  // namespace pellora
