/*
 * Shows its own object and schedules the hiding. The first enabling goes through the same method
 * as later requests, so both use the same delay.
 */
#include "app/WaitPanel.h"

#include "platform/core/game_object.h"

namespace pellora {

void WaitPanel::onFirstEnabled() {
    Geciktir();
}

void WaitPanel::Geciktir() {
    gameObject().setActive(true);
    // The string matches the entry in operations().
    invoke("WaitEnded", 1.2f);
}

void WaitPanel::WaitEnded() {
    gameObject().setActive(false);
}

const pl::OperationTable& WaitPanel::operations() const {
    static const pl::OperationTable table{pl::op("Geciktir", &WaitPanel::Geciktir),
                                          pl::op("WaitEnded", &WaitPanel::WaitEnded)};
    return table;
}

}  // namespace pellora
