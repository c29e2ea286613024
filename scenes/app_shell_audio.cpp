// The music of the first scene and its sound button: "musicobject" plays a short cheerful loop
// (made here, note by note) whenever it is shown; "pausebutton" switches all audio off and on
// through AudioManager and shows the matching icon. A press held on the sound button opens the
// music panel: the music again from the start (with the sound on), the music off, and the play
// screen started again.

#include <cmath>
#include <memory>
#include <vector>

#include "app/AudioManager.h"
#include "app/LongPress.h"
#include "app/RestartSameScene.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/settings.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/play_widgets.h"

namespace pellora::shell {

namespace {

constexpr int kRate = 22050;

// A gentle two-bar tune, looped: each entry is a note in semitones from A4 (or a rest, 99).
pl::AudioClipPtr makeMusic() {
    const int melody[] = {3, 7, 10, 7, 8, 12, 10, 99, 5, 8, 12, 8, 7, 10, 3, 99};
    const float noteSeconds = 0.3f;
    std::vector<float> samples;
    samples.reserve(static_cast<std::size_t>(kRate * noteSeconds * 16));
    for (int note : melody) {
        const int n = static_cast<int>(kRate * noteSeconds);
        const double f = 440.0 * std::pow(2.0, note / 12.0);
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double env = std::min(1.0, t * 40) * std::exp(-3.0 * t);
            const double v =
                note == 99
                    ? 0
                    : env * (0.6 * std::sin(2 * M_PI * f * t) + 0.2 * std::sin(4 * M_PI * f * t));
            samples.push_back(static_cast<float>(0.25 * v));
        }
    }
    return pl::AudioClip::fromSamples("music", std::move(samples), 1, kRate);
}

// The tune made once per engine: a scene built again (the play screen started again) plays the
// same clip instead of making it anew (17 ms in a browser).
struct ShortTune {
    pl::AudioClipPtr clip;
};

pl::AudioClipPtr shortTune(pl::Engine& e) {
    if (const ShortTune* kept = e.services().find<ShortTune>()) return kept->clip;
    return e.services().add(std::make_unique<ShortTune>(ShortTune{makeMusic()})).clip;
}

// A round icon: two bars (audio plays, a tap pauses) or a crossed speaker (audio is off).
std::shared_ptr<pl::Texture> makeIcon(bool bars) {
    const int n = 64;
    auto tex = std::make_shared<pl::Texture>(n, n, 4);
    tex->name = bars ? "icon-pause" : "icon-play";
    auto& px = tex->editPicture().pixels;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = x - 31.5f, dy = y - 31.5f;
            const bool disc = dx * dx + dy * dy <= 31 * 31;
            bool mark;
            if (bars)
                mark = (x >= 20 && x < 28 && y >= 18 && y < 46) ||
                       (x >= 36 && x < 44 && y >= 18 && y < 46);
            else
                mark =
                    (x >= 16 && x < 26 && y >= 24 && y < 40) ||
                    (x >= 26 && x < 36 && std::abs(dy) <= (x - 26) * 1.4f + 8) ||
                    (std::abs((x - 40) - (y - 24)) < 3 && x >= 40 && x < 56 && y >= 24 && y < 40) ||
                    (std::abs((x - 40) + (y - 40)) < 3 && x >= 40 && x < 56 && y >= 24 && y < 40);
            std::uint8_t* p = &px[static_cast<std::size_t>((y * n + x) * 4)];
            p[0] = mark ? 255 : 40;
            p[1] = mark ? 255 : 150;
            p[2] = mark ? 255 : 230;
            p[3] = disc ? 255 : 0;
        }
    tex->markChanged();
    return tex;
}

// "MusicPanel" over the content area, hidden; a held press on `soundButton` shows it.
void buildMusicPanel(pl::Engine& e, pl::GameObject& bodyPanel, pl::GameObject& managerObj,
                     pl::GameObject& soundButton) {
    using namespace play;
    pl::GameObject& panel =
        uiImage(e, "MusicPanel", bodyPanel, fill(), pl::Color(0, 0, 0, 0.55f)).gameObject();
    pl::GameObject& card = uiImage(e, "MusicPanelCard", panel, at(0.5f, 0.55f, {}, {760, 880}),
                                   pl::Color(0.08f, 0.12f, 0.22f, 0.96f))
                               .gameObject();
    uiText(e, "MusicPanelTitle", card, "Music", 72, at(0.5f, 0.86f, {}, {600, 120}));
    const pl::Value hide = false;
    struct Entry {
        const char* name;
        const char* label;
        std::vector<const char*> operations;  // on the AudioManager's object, in order
    };
    const Entry entries[] = {
        {"MusicOnButton", "Music again", {"AudioManager.ReplayMusic", "AudioManager.AudioOn"}},
        {"MusicOffButton", "Music off", {"AudioManager.StageMusicOff"}},
        {"StartAgainButton", "Start again", {"RestartSameScene.Restart"}},
    };
    float y = 0.64f;
    for (const Entry& entry : entries) {
        pl::Button& b = uiButton(e, entry.name, card, at(0.5f, y, {}, {560, 150}), entry.label,
                                 colors::kButton);
        for (const char* op : entry.operations)
            bindClick(b, managerObj, op);
        bindClick(b, panel, "GameObject.SetActive", hide);
        y -= 0.2f;
    }
    pl::Button& close =
        uiButton(e, "MusicPanelClose", card, {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {108, 108}}, "X",
                 pl::Color(1, 1, 1, 0.85f));
    bindClick(close, panel, "GameObject.SetActive", hide);
    managerObj.addComponent<RestartSameScene>();
    LongPress& hold = soundButton.addComponent<LongPress>();
    hold.onLongPress.bindings.push_back({panel.ref(), "GameObject.SetActive", true, false});
    panel.setActive(false);
}

}  // namespace

void buildMusic(pl::Engine& e, pl::GameObject& bodyPanel) {
    using namespace play;
    const pl::Settings& s = e.services().get<pl::Settings>();

    pl::GameObject& music = e.createObject("musicobject");
    music.setTag("musicobject");
    pl::AudioSource& source = music.addComponent<pl::AudioSource>();
    source.setClip(shortTune(e));
    source.setLoop(true);
    source.setVolume(s.getFloat("musicVolume", 0.6f));
    source.setPlayOnAwake(true);

    pl::GameObject& managerObj = e.createObject("AudioManager", &bodyPanel);
    AudioManager& manager = managerObj.addComponent<AudioManager>();
    manager.PauseImage = makeIcon(true);
    manager.PlayImage = makeIcon(false);

    // Near the content area's top left corner, below the banner band and below the panels'
    // back buttons, which sit in the corner itself.
    pl::Image& icon = uiImage(e, "pausebutton", bodyPanel,
                              {{0, 1}, {0, 1}, {0, 1}, {24, -180}, {110, 110}}, pl::Color::white());
    icon.sprite = manager.PauseImage;
    icon.gameObject().setTag("pausebutton");
    pl::Button& button = icon.gameObject().addComponent<pl::Button>();
    bindClick(button, managerObj, "AudioManager.SoundControl");
    manager.pauseButton = icon.gameObject().ref();
    buildMusicPanel(e, bodyPanel, managerObj, icon.gameObject());
}

}  // namespace pellora::shell
