/*
 * Keeps a list of panels and makes one of them active by index, offering that switch as a named
 * operation.
 */
#include "game/PanelManager.h"

#include <string>

namespace pellora {

void PanelManager::PanelOneGetir(int index) {
    // Checked before the hiding, so a bad index leaves the panels as they were.
    if (index < 0 || index >= static_cast<int>(panellerObj.size())) {
        log("PanelOneGetir: no panel " + std::to_string(index) + " among " +
            std::to_string(panellerObj.size()) + "; ignored");
        return;
    }
    for (const auto& panel : panellerObj)
        if (panel) panel->setActive(false);
    // An empty slot here leaves the whole list hidden.
    if (const auto& shown = panellerObj[static_cast<std::size_t>(index)]) shown->setActive(true);
}

const pl::OperationTable& PanelManager::operations() const {
    static const pl::OperationTable table{pl::op("PanelOneGetir", &PanelManager::PanelOneGetir)};
    return table;
}

void PanelManager::remapRefs(const pl::RefRemap& remap) {
    for (auto& p : panellerObj)
        remap(p);
}

}  // namespace pellora
