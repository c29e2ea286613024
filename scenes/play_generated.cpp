#include "scenes/play_generated.h"

#include "content/creature_controller.h"
#include "content/generator/creature_factory.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "scenes/play_screen.h"

namespace pellora::play {

CreatureFactory& playFactory(PlayScreen& s) {
    return CreatureFactory::install(s.engine, s.catalogue);
}

void generatedBody(PlayScreen& s, pl::GameObject& model, const CreatureEntry& c) {
    playFactory(s).buildParts(c.index, model);
}

std::shared_ptr<const pl::AnimatorController> generatedController(PlayScreen& s,
                                                                  const CreatureEntry& c) {
    return playFactory(s).controller(c.index);
}

std::vector<pl::AudioClipPtr> generatedSounds(PlayScreen& s, const CreatureEntry& c) {
    return playFactory(s).sounds(c.index);
}

pl::AudioClipPtr sharedClip(PlayScreen& s, const std::string& name) {
    pl::AudioClipPtr clip = playFactory(s).sharedSound(name);
    return clip ? clip : silentClip(name);
}

void showCreaturePicture(PlayScreen& s, pl::Image& picture, const CreatureEntry& c) {
    if (std::shared_ptr<pl::Texture> t = playFactory(s).buttonPicture(c.index)) {
        picture.sprite = std::move(t);
        picture.color = pl::Color::white();  // the picture as drawn, not tinted
    }
}

void useGeneratedMusic(PlayScreen& s) {
    pl::GameObject* music = s.engine.findAny("musicobject");
    auto* source = music ? music->getComponent<pl::AudioSource>() : nullptr;
    if (!source) return;
    if (pl::AudioClipPtr clip = playFactory(s).sharedSound("music"))
        source->setClip(std::move(clip));
}

}  // namespace pellora::play
