/*
 * Finds the audio source once at creation, then plays clips by index when sesCal is called by
 * name.
 */
#include "game/HayvanSesCal.h"

#include <string>

#include "platform/audio/audio_source.h"

namespace pellora {

void HayvanSesCal::onCreated() {
    audioSource = getComponent<pl::AudioSource>();
}

void HayvanSesCal::sesCal(int index) {
    // Tested while still signed, because the cast below would turn -1 into a huge index; with
    // three sounds, 0 to 2 pass.
    if (index < 0 || index >= static_cast<int>(hayvanSesler.size())) {
        log("sesCal: no sound " + std::to_string(index) + " among " +
            std::to_string(hayvanSesler.size()) + "; ignored");
        return;
    }
    if (audioSource) audioSource->playOneShot(hayvanSesler[static_cast<std::size_t>(index)]);
}

const pl::OperationTable& HayvanSesCal::operations() const {
    static const pl::OperationTable table{pl::op("sesCal", &HayvanSesCal::sesCal)};
    return table;
}

void HayvanSesCal::remapRefs(const pl::RefRemap& remap) {
    remap(audioSource);
}

}  // namespace pellora
