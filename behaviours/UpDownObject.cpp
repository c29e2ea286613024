/*
 * Moves an offset between two limits and adds it to the present height at each physics step, so
 * the offsets accumulate.
 */
#include "behaviours/UpDownObject.h"

#include "platform/core/game_object.h"

namespace pellora {

void UpDownObject::onFirstEnabled() {
    reverse = true;
}

void UpDownObject::onFixedStep() {
    if (reverse) {
        ToplanacakPozisyon += speed;
        if (PozisyonGenligi <= ToplanacakPozisyon) {
            reverse = false;
            // Cut back to the limit: with speed 3 and a limit of 10 the offset runs 0, 3, 6, 9,
            // 10, then 7.
            ToplanacakPozisyon = PozisyonGenligi;
        }
    } else {
        ToplanacakPozisyon -= speed;
        if (ToplanacakPozisyon <= -PozisyonGenligi) {
            reverse = true;
            ToplanacakPozisyon = -PozisyonGenligi;
        }
    }
    pl::GameObject& o = gameObject();
    const pl::Vec3 p = o.position();
    o.setPosition({p.x, p.y + ToplanacakPozisyon, p.z});
}

}  // namespace pellora
