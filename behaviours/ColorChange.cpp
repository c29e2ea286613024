/*
 * Six argument-free methods each pass a fixed row number to paint(), which colours the body and
 * saves that number. What is saved is the position in kCarColours, not the colour, so reordering
 * the table changes what an already stored number means.
 */
#include "behaviours/ColorChange.h"

#include <cstddef>

#include "behaviours/car_colours.h"
#include "behaviours/paint.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"

namespace pellora {

// The index is used unchecked and must be a valid row, 0 to 5. It is stored even when govde is
// empty, so the choice is kept although nothing was painted.
void ColorChange::paint(int index) {
    // 1. The body's own material takes the row's colour.
    if (!govde)
        log("ColorChange: govde is not set; nothing painted");
    else
        paintBody(govde.get(), kCarColours[static_cast<std::size_t>(index)], "ColorChange");
    // 2. The row's index is stored.
    engine().services().get<pl::Prefs>().setInt(kCarRenkKey, index);
}

void ColorChange::RenkDegistirBlack() {
    paint(0);
}
void ColorChange::RenkDegistirGreen() {
    paint(1);
}
void ColorChange::RenkDegistirYellow() {
    paint(2);
}
void ColorChange::RenkDegistirRed() {
    paint(3);
}
void ColorChange::RenkDegistirPink() {
    paint(4);
}
void ColorChange::RenkDegistirWhite() {
    paint(5);
}

const pl::OperationTable& ColorChange::operations() const {
    static const pl::OperationTable table{
        pl::op("RenkDegistirBlack", &ColorChange::RenkDegistirBlack),
        pl::op("RenkDegistirGreen", &ColorChange::RenkDegistirGreen),
        pl::op("RenkDegistirYellow", &ColorChange::RenkDegistirYellow),
        pl::op("RenkDegistirRed", &ColorChange::RenkDegistirRed),
        pl::op("RenkDegistirPink", &ColorChange::RenkDegistirPink),
        pl::op("RenkDegistirWhite", &ColorChange::RenkDegistirWhite),
    };
    return table;
}

}  // namespace pellora
