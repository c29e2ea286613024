#include "behaviours/BaslangicSahne.h"

#include <cstddef>
#include <string>

#include "behaviours/car_colours.h"
#include "behaviours/paint.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"

namespace pellora {

void BaslangicSahne::onFirstEnabled() {
    // 1. Entries 0 to 5 become black, green, yellow, red, magenta and white.
    if (arabarengi.size() < kCarColours.size()) {
        log("BaslangicSahne: arabarengi has " + std::to_string(arabarengi.size()) +
            " entries, fewer than 6; grown to 6");
        arabarengi.resize(kCarColours.size());
    }
    for (std::size_t i = 0; i < kCarColours.size(); ++i)
        arabarengi[i] = kCarColours[i];
    // 2. The stored index, 0 when absent.
    int index = engine().services().get<pl::Prefs>().getInt(kCarRenkKey, 0);
    if (index < 0 || static_cast<std::size_t>(index) >= arabarengi.size()) {
        log("BaslangicSahne: stored CarRenk " + std::to_string(index) + " is outside arabarengi (" +
            std::to_string(arabarengi.size()) + " entries); painting entry 0");
        index = 0;
    }
    // 3. This object's own material takes that colour.
    paintBody(&gameObject(), arabarengi[static_cast<std::size_t>(index)], "BaslangicSahne");
}

}  // namespace pellora
