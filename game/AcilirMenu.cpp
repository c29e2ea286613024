/*
 * Each toggle reads its own flag, writes one axis of the size delta and keeps the other, so both
 * directions can be open at once. The operation table offers the two by name.
 */
#include "game/AcilirMenu.h"

#include "platform/ui/rect_transform.h"

namespace pellora {

namespace {
constexpr float kOpenSize = 250;  // reference units
}

void AcilirMenu::MenuAcYadaKapat() {
    if (auto* rt = getComponent<pl::RectTransform>()) {
        const pl::Vec2 size = rt->sizeDelta();
        // With a width of 180, successive calls give {180, 250}, then {180, 0}.
        rt->setSizeDelta({size.x, AcildiMi ? 0.0f : kOpenSize});
    } else {
        log("AcilirMenu: no rectangle on " + gameObject().name());
    }
    // Flips even when no rectangle was found.
    AcildiMi = !AcildiMi;
}

void AcilirMenu::MenuYandanAcYadaKapat() {
    if (auto* rt = getComponent<pl::RectTransform>()) {
        const pl::Vec2 size = rt->sizeDelta();
        rt->setSizeDelta({YandanAcildiMi ? 0.0f : kOpenSize, size.y});
    } else {
        log("AcilirMenu: no rectangle on " + gameObject().name());
    }
    YandanAcildiMi = !YandanAcildiMi;
}

const pl::OperationTable& AcilirMenu::operations() const {
    static const pl::OperationTable table{
        pl::op("MenuAcYadaKapat", &AcilirMenu::MenuAcYadaKapat),
        pl::op("MenuYandanAcYadaKapat", &AcilirMenu::MenuYandanAcYadaKapat)};
    return table;
}

}  // namespace pellora
