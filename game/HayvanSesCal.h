#pragma once
// On the object that carries a creature's state machine: plays one of the creature's sounds when
// an event of one of its animation clips calls sesCal by name.

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace pl {
class AudioSource;
}  // namespace pl

namespace pellora {

class HayvanSesCal : public pl::ComponentOf<HayvanSesCal> {
    PL_COMPONENT("HayvanSesCal");

  public:
    std::vector<pl::AudioClipPtr> hayvanSesler;  // the creature's sounds
    pl::Ref<pl::AudioSource> audioSource;        // the source on this object, found when created

    void onCreated() override;
    // Plays hayvanSesler[index] once, over whatever already plays. An index outside the list
    // is logged and ignored.
    void sesCal(int index);

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override;
};

}  // namespace pellora
