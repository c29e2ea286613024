#pragma once
// The creature generator's service: from the creature catalogue it makes, when first asked for
// and while something uses them, a creature's low-poly model (parts with meshes under the
// animator's object) and the pose clip of every state; the creature's sounds (deferred: made
// when first played), the app's shared sounds and the grid buttons' pictures. Copies made while
// one is in use share its meshes, clips and sounds.
//
//   CreatureFactory& f = CreatureFactory::install(engine, catalogue);
//   pl::GameObject& dog = f.build(engine, 48, plane);   // "Dog" > "Model" (Animator) > parts
//   model.getComponent<HayvanSesCal>()->hayvanSesler = f.sounds(48);
//   image.texture = f.buttonPicture(48);               // a badge now, the rendered picture soon
//
// Pictures are drawn through the renderer's off-screen camera rendering a few per frame in the
// frame's drawing step (the factory is an engine system), kept in memory and in the cache folder
// (keyed by the creature's entry and the generator version); with the null renderer, or none,
// each button keeps a drawn badge. Nothing here draws from the engine's random numbers: the
// factory's own seed makes the same creatures, clips and sounds every run.

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/creature_catalogue.h"
#include "content/creature_controller.h"
#include "content/generator/creature_blueprint.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/system.h"

namespace pl {
class Engine;
class GameObject;
class Log;
class Material;
class PixelRead;
class Renderer;
class Texture;
struct Picture;
struct AnimationClip;
struct AnimatorController;
}  // namespace pl

namespace pellora {

namespace gen {
class PictureStudio;
class SharedSoundBake;
}  // namespace gen

struct CreatureFactoryOptions {
    std::uint64_t seed = 0x5eed2026;  // shapes, sounds and music
    // Button pictures are this many pixels square; 0: the size of a grid cell's picture on the
    // engine's screen (160 at 1080 wide, 80 at 540), so none is kept larger than it is drawn.
    int pictureSize = 0;
    int picturesPerFrame = 4;         // at most this many rendered in a frame's drawing step,
    float pictureMillisPerFrame = 6;  // and none begun once this much of the frame went on them
    float soundMillisPerFrame = 4;    // without threads: the shared sounds' steps in a frame
                                      // that drew no picture
    // A frame that took this long before the factory's turn makes no picture or sound (for
    // three frames in a row at most).
    float busyFrameMillis = 10;
    // Worker threads install() makes the shared sounds on; 0: a few steps a frame (what a build
    // without threads does); below 0: as the build allows (up to 4).
    int soundThreads = -1;
    // Where rendered pictures are kept between runs; empty: memory only. install() fills it
    // from the engine's pl::Folders (the cache folder) when it is left empty.
    std::string cacheFolder;
};

class CreatureFactory : public pl::EngineSystem {
  public:
    // Bump when the look of models or pictures changes: cached pictures are then redrawn.
    static constexpr int kVersion = 1;

    CreatureFactory(CreatureCatalogue catalogue, pl::Log& log, CreatureFactoryOptions options = {});
    ~CreatureFactory() override;
    CreatureFactory(const CreatureFactory&) = delete;
    CreatureFactory& operator=(const CreatureFactory&) = delete;

    // The engine's factory, added as a system service on first call (later calls return it and
    // ignore the arguments).
    static CreatureFactory& install(pl::Engine& engine, const CreatureCatalogue& catalogue,
                                    CreatureFactoryOptions options = {});
    // The engine's factory, or null when none was installed.
    static CreatureFactory* find(pl::Engine& engine);

    const CreatureCatalogue& catalogue() const { return catalogue_; }
    const CreatureFactoryOptions& options() const { return options_; }
    // The catalogue entry of creature `index`, or null.
    const CreatureEntry* entry(int index) const { return catalogue_.find(index); }

    // ----- models
    // The creature's model. Kept while anything holds it (the parts built from it share its
    // meshes) and made again, the same, when asked for after it went: a phone keeps only the
    // models shown or being drawn. Null, with a log line, for an unknown index.
    std::shared_ptr<const gen::CreatureBlueprint> blueprint(int index);
    // A new creature under `parent`: an object named after the creature whose first child
    // "Model" carries the Animator with the creature's state machine and the parts below it.
    // An unknown index gives an empty object "Creature <index>" (logged).
    pl::GameObject& build(pl::Engine& engine, int index, pl::GameObject* parent);
    // Puts the creature's parts under `model` (the object carrying the animator). False for an
    // unknown index.
    bool buildParts(int index, pl::GameObject& model);
    // The creature's state machine with its generated clips and sounds (shared by its copies
    // while any holds it, like the model).
    std::shared_ptr<const pl::AnimatorController> controller(int index);
    // The clip and sound sources for buildCreatureController and creatureSounds.
    CreatureAssets assets();

    // ----- pose clips
    // The pose loop of `motion` (rest, walk, swim, fly, eat, play, jump, sleep, dance, roll,
    // spin, look) with the length of the creature's first state of that motion (its default
    // length when no state has it). Null for an unknown index; an unknown motion rests.
    std::shared_ptr<const pl::AnimationClip> clip(int index, std::string_view motion);
    // The clip of one of the creature's states: its motion, length and clip events.
    std::shared_ptr<const pl::AnimationClip> stateClip(int index, const CreatureState& state);

    // ----- sounds
    // The creature's sounds in the order its clip events index them (HayvanSesCal).
    const std::vector<pl::AudioClipPtr>& sounds(int index);
    // One of the creature's sounds by name ("voice", "voice2", "step", "splash", "flap",
    // "chomp"); an unknown name gives its voice (logged once). Null for an unknown index.
    pl::AudioClipPtr sound(int index, std::string_view name);
    // The app's shared sounds: "coin", "tick", "victory1".."victory3", "shutter", "jewel",
    // "pop" (a bubble), "music" (the looping background piece). Null for an unknown name
    // (logged).
    pl::AudioClipPtr sharedSound(std::string_view name);
    static const std::vector<std::string>& sharedSoundNames();
    // Starts making the shared sounds on up to `threads` worker threads; the first one asked
    // for waits for them. With no threads (0) they are made a few steps a frame instead (the
    // drawing step, soundMillisPerFrame), the music first, and a clip asked for meanwhile is
    // finished when first played. install() calls it. A creature's sounds are deferred clips,
    // made when first played. The sounds are the same either way.
    void prepareSounds(int threads);
    // False while the shared sound is still being made a few steps a frame: playing it now
    // would finish it in this frame.
    bool sharedSoundMade(std::string_view name) const;
    // Worker batches still making sounds (real-time work the headless host paces for).
    std::size_t soundsPreparing() const;

    // ----- button pictures
    // The creature's grid button picture: the same texture on every call. It holds the
    // rendered picture when one is cached, else a badge until the picture is rendered. Null
    // for an unknown index.
    std::shared_ptr<pl::Texture> buttonPicture(int index);
    // Renders up to `max` waiting pictures with `engine`'s renderer now and makes those whose
    // read-back came into button pictures (a renderer that reads at once gives them now, one
    // that does not wait for the GPU on a later frame); returns how many it drew or finished.
    // With the null renderer (or none) nothing waits any more: badges stay.
    int renderPendingPictures(pl::Engine& engine, int max = 1 << 30, float budgetMillis = 1e9f);
    // Pictures waiting to be rendered or whose read-back has not come yet.
    int pendingPictures() const { return static_cast<int>(pending_.size() + reading_.size()); }
    // The cache key of the creature's picture (entry and generator version), hex.
    std::string pictureKey(int index) const;
    // The file the creature's picture is kept in; empty without a cache folder.
    std::string picturePath(int index) const;
    int picturesRendered() const { return rendered_; }
    int picturesLoaded() const { return loaded_; }

    // Frame step 10: renders a few waiting pictures (at least one while any waits, unless the
    // frame is long already); without threads, a frame that drew none makes a few steps of the
    // shared sounds.
    void render(pl::Engine& engine) override;

  private:
    struct Slot;
    Slot* slot(int index);
    void buildPartsFrom(const std::shared_ptr<const gen::CreatureBlueprint>& bp,
                        pl::GameObject& model) const;
    bool loadCachedPicture(int index, pl::Texture& texture);
    void storePicture(int index, const pl::Picture& picture);
    // How the creature's picture is made again for a renderer that lost it (a lost GPU
    // context): read from the picture cache, else the badge.
    std::function<pl::Picture()> pictureAgain(int index) const;
    void collectPreparedSounds();
    struct PictureRead {
        int index;
        std::unique_ptr<pl::PixelRead> read;
    };
    // The picture made into the button picture once its read-back came; true when it came or
    // was lost (the badge stays then), false while it is under way.
    bool finishPictureRead(PictureRead& r);
    void pictureNotRendered(int index);
    // Once no picture waits: the off-screen studio goes and freed scratch returns to the system.
    void releasePictureScratch();

    CreatureCatalogue catalogue_;
    pl::Log& log_;
    CreatureFactoryOptions options_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::map<std::string, pl::AudioClipPtr, std::less<>> shared_;
    std::map<std::string, pl::AudioClipPtr, std::less<>> recipes_;  // creature sounds by recipe
    using Batch = std::vector<std::pair<std::string, std::vector<float>>>;
    std::vector<std::future<Batch>> preparing_;  // creature sounds ("recipe") and shared ("=name")
    std::map<std::string, std::vector<float>, std::less<>> prepared_;
    std::shared_ptr<gen::SharedSoundBake> bake_;  // without threads; shared with its clips
    std::shared_ptr<pl::Material> skin_, glass_;
    std::vector<int> pending_;
    std::vector<PictureRead> reading_;  // drawn, their read-back not taken yet
    std::unique_ptr<gen::PictureStudio> studio_;
    int rendered_ = 0, loaded_ = 0;
    float startMillis_ = 0, finishMillis_ = 0;  // what the last picture's halves took
    static constexpr int kMostFramesGivenWay = 3;
    int framesGivenWay_ = 0;
};

}  // namespace pellora
