#include "scenes/play_generated.h"

#include "content/creature_controller.h"
#include "content/generator/creature_factory.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "scenes/play_screen.h"

namespace pellora::play {

namespace {

// Where the generated music is still being made a few steps a frame, the music object plays the
// app's short tune until then; this puts the generated music in its place once it is made, from
// its start if the tune was playing.
class GeneratedMusicWhenMade : public pl::ComponentOf<GeneratedMusicWhenMade> {
    PL_COMPONENT("GeneratedMusicWhenMade");

  public:
    void onFrame() override {
        CreatureFactory* factory = CreatureFactory::find(engine());
        if (factory && !factory->sharedSoundMade("music")) return;
        setEnabled(false);
        auto* source = gameObject().getComponent<pl::AudioSource>();
        pl::AudioClipPtr clip = factory ? factory->sharedSound("music") : nullptr;
        if (!source || !clip) return;
        const bool playing = source->isPlaying();
        source->setClip(std::move(clip));
        if (playing) source->play();
    }
};

}  // namespace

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
    CreatureFactory& factory = playFactory(s);
    if (!factory.sharedSoundMade("music")) {
        music->addComponent<GeneratedMusicWhenMade>();
        return;
    }
    if (pl::AudioClipPtr clip = factory.sharedSound("music")) source->setClip(std::move(clip));
}

}  // namespace pellora::play
