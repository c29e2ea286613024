/*
 * Switches the app's sound through the pl::Audio service and swaps the sound button's picture to
 * match. The pause state lives in that service, not in this class, so paused() asks for it each
 * time. The music is handled apart from the pause: its object is made active or inactive.
 * ReplayMusic and StageMusicOff look that object up by tag on each call and keep the result in
 * MusicObject.
 */
#include "app/AudioManager.h"

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"

namespace pellora {

namespace {

// The first object tagged `tag`, hidden ones included: the music object is looked up again
// after it was hidden to stop the music.
pl::GameObject* findTagged(const pl::Engine& engine, std::string_view tag) {
    // The direct lookup goes first, so the full walk below runs only when it finds nothing.
    if (pl::GameObject* shown = engine.findWithTag(tag)) return shown;
    pl::GameObject* found = nullptr;
    engine.forEachObject([&](pl::GameObject& o) {
        if (o.tag() == tag) found = &o;
        return found == nullptr;
    });
    return found;
}

}  // namespace

void AudioManager::onFirstEnabled() {
    // A set pauseButton wins over the tag lookup; if both come up empty, setIcon ignores the null.
    pl::GameObject* button = pauseButton ? pauseButton.get() : engine().findWithTag("pausebutton");
    setIcon(button, paused() ? PlayImage : PauseImage);
}

void AudioManager::SoundControl() {
    PB = engine().findWithTag("pausebutton");
    std::shared_ptr<pl::Texture> icon;
    // The state is read before it is flipped, and the icon fits the new state: playing audio
    // becomes paused and the button gets PlayImage.
    if (paused()) {
        setPaused(false);
        icon = PauseImage;
    } else {
        setPaused(true);
        icon = PlayImage;
    }
    if (PB) setIcon(PB.get(), icon);
}

void AudioManager::AudioOn() {
    setPaused(false);
    if (pauseButton) setIcon(pauseButton.get(), PauseImage);
}

void AudioManager::AudioOff() {
    // The wait runs in a routine, so the caller carries on at once and the pause follows later.
    startRoutine(pauseLater());
}

pl::Routine AudioManager::pauseLater() {
    co_await pl::wait_seconds(0.5f);
    setPaused(true);
}

void AudioManager::AudioOffNow() {
    setPaused(true);
}

void AudioManager::ReplayMusic() {
    PB = engine().findWithTag("pausebutton");
    MusicObject = findTagged(engine(), "musicobject");
    if (pl::GameObject* music = MusicObject.get()) {
        // Hiding first makes the next line a real change from hidden to shown, which is what
        // starts the music over; an object already hidden is just shown.
        music->setActive(false);
        music->setActive(true);
    }
    if (PB) setIcon(PB.get(), PauseImage);
}

void AudioManager::StageMusicOff() {
    MusicObject = findTagged(engine(), "musicobject");
    if (pl::GameObject* music = MusicObject.get()) music->setActive(false);
}

void AudioManager::setPaused(bool p) {
    if (pl::Audio* audio = engine().services().find<pl::Audio>()) audio->setPaused(p);
}

bool AudioManager::paused() const {
    const pl::Audio* audio = engine().services().find<pl::Audio>();
    // Without an audio service this reads as not paused, and setPaused does nothing.
    return audio && audio->paused();
}

void AudioManager::setIcon(pl::GameObject* button, const std::shared_ptr<pl::Texture>& icon) {
    if (!button) return;
    if (pl::Image* image = button->getComponent<pl::Image>()) image->sprite = icon;
}

const pl::OperationTable& AudioManager::operations() const {
    // Built on the first call and shared by all instances, since the entries hold member pointers
    // and no object.
    static const pl::OperationTable table{
        pl::op("SoundControl", &AudioManager::SoundControl),
        pl::op("AudioOn", &AudioManager::AudioOn),
        pl::op("AudioOff", &AudioManager::AudioOff),
        pl::op("AudioOffNow", &AudioManager::AudioOffNow),
        pl::op("ReplayMusic", &AudioManager::ReplayMusic),
        pl::op("StageMusicOff", &AudioManager::StageMusicOff),
    };
    return table;
}

void AudioManager::remapRefs(const pl::RefRemap& remap) {
    remap(pauseButton);
    remap(MusicObject);
    remap(PB);
}

}  // namespace pellora
