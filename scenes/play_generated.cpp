#include "scenes/play_generated.h"

#include "content/creature_controller.h"
#include "content/generator/creature_factory.h"
#include "game/PlayAudioClip.h"
#include "platform/animation/animator.h"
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

// A creature's parts and state machine are made when it is shown and let go when it is hidden:
// most creatures are never opened, and a phone keeps only the shown one's meshes and clips.
class GeneratedBody : public pl::ComponentOf<GeneratedBody> {
    PL_COMPONENT("GeneratedBody");

  public:
    GeneratedBody(int index, float planeScale) : index_(index), planeScale_(planeScale) {}

    void onEnabled() override {
        CreatureFactory* factory = CreatureFactory::find(engine());
        auto* animator = gameObject().getComponent<pl::Animator>();
        const CreatureEntry* entry = factory ? factory->entry(index_) : nullptr;
        if (!animator || !entry) return;
        animator->setController(factory->controller(index_));
        // The creature's step is scaled by the plane's scale: its states' speeds undo that.
        for (const CreatureState& state : entry->animator.states)
            if (auto* audio = animator->getBehaviour<PlayAudioClip>(state.name))
                audio->stateSpeed /= planeScale_;
        if (gameObject().childCount() == 0) factory->buildParts(index_, gameObject());
    }
    void onDisabled() override {
        if (auto* animator = gameObject().getComponent<pl::Animator>())
            animator->setController(nullptr);
        for (pl::GameObject* part : gameObject().children())
            engine().destroy(*part);
    }

  private:
    int index_;
    float planeScale_;
};

}  // namespace

CreatureFactory& playFactory(PlayScreen& s) {
    return CreatureFactory::install(s.engine, s.catalogue);
}

void generatedBody(PlayScreen& s, pl::GameObject& model, const CreatureEntry& c) {
    playFactory(s);
    model.addComponent<GeneratedBody>(c.index, s.plane ? s.plane->localScale().x : 1.0f);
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
