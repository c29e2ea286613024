#pragma once
// The sound button and the music controls: all of the app's audio switches off and on at once
// through the app-wide audio pause, the sound button's icon follows that state, and the music
// (the object tagged "musicobject", which plays from the start whenever it is shown) restarts
// or stops.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/render/texture.h"

namespace pellora {

class AudioManager : public pl::ComponentOf<AudioManager> {
    PL_COMPONENT("AudioManager");

  public:
    std::shared_ptr<pl::Texture> PauseImage;  // icon while audio plays (a tap will pause)
    std::shared_ptr<pl::Texture> PlayImage;   // icon while audio is paused
    pl::Ref<pl::GameObject> pauseButton;      // the sound button AudioOn resets; may be empty
    pl::Ref<pl::GameObject> MusicObject;      // "musicobject", looked up when needed
    pl::Ref<pl::GameObject> PB;               // "pausebutton", looked up when needed

    // The app-wide pause outlasts a scene load: the new scene's sound button shows it.
    void onFirstEnabled() override;

    // Toggles the app-wide pause and updates the sound button's icon.
    void SoundControl();
    // Resumes audio; the icon of pauseButton becomes PauseImage.
    void AudioOn();
    // Pauses audio after 0.5 s of game time.
    void AudioOff();
    // Pauses audio at once.
    void AudioOffNow();
    // Restarts the music; the sound button shows PauseImage.
    void ReplayMusic();
    // Stops the music.
    void StageMusicOff();

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override;

  private:
    pl::Routine pauseLater();
    void setPaused(bool paused);
    bool paused() const;
    static void setIcon(pl::GameObject* button, const std::shared_ptr<pl::Texture>& icon);
};

}  // namespace pellora
