/*
 * Turns a catalogue index into a creature's model, state machine, pose clips, sounds and button
 * picture, making a piece when it is first asked for. Requests pass through slot(), which checks
 * the index and returns the record holding earlier results. Models, controllers and clips are held
 * there weakly, so their users decide how long they live; sounds and pictures stay as long as the
 * factory. A button picture that is not cached starts as a badge in a queue, which render() works
 * off in two halves, drawing and reading back. Shared sounds come from worker threads or from
 * small steps in frames that drew no picture.
 */
#include "content/generator/creature_factory.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "content/generator/button_picture.h"
#include "content/generator/creature_motion.h"
#include "content/generator/creature_sounds.h"
#include "content/generator/gen_random.h"
#include "content/generator/shared_sound_bake.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/core/threads.h"
#include "platform/device/files.h"
#include "platform/device/folders.h"
#include "platform/image/png_encode.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace pellora {

namespace {

// The largest picture the constructor allows is 1024 pixels square, which is 1024 x 1024 x 4 =
// 4194304 bytes as raw RGBA, exactly this limit.
constexpr std::size_t kMaxPictureFileBytes = 4u << 20;
// A grid cell's picture is this many pixels square on a screen 1080 pixels wide.
constexpr int kPictureSizeAt1080 = 160;

std::string colorText(pl::Color c) {
    return pl::toText(c.r) + "," + pl::toText(c.g) + "," + pl::toText(c.b) + "," + pl::toText(c.a);
}

// Everything of an entry that changes how its picture looks.
std::string pictureSource(const CreatureEntry& e, std::uint64_t seed, int size) {
    // The cache key is a hash of this text, so a new field that affects the look has to be added
    // here; otherwise a picture of the old look is still found under the same key.
    const CreatureBody& b = e.body;
    // Appended piece by piece: GCC 12 warns falsely about "literal" + a temporary string.
    std::string s = "v";
    // The mark after each field keeps neighbours apart: legs 1 and tail "2x" give "1|2x|", while
    // legs 12 and tail "x" give "12|x|".
    for (const std::string& part :
         {std::to_string(CreatureFactory::kVersion), std::to_string(size), std::to_string(seed),
          e.name, b.shape, pl::toText(b.length), pl::toText(b.height), pl::toText(b.width),
          pl::toText(b.head), std::to_string(b.legs), b.tail, std::to_string(b.fins),
          std::to_string(b.wings), b.ears, std::to_string(b.horns)}) {
        s += part;
        s += '|';
    }
    // The number of extras varies, so they end in their own mark, and the empty first part of the
    // next loop closes the list with a '|'.
    for (const std::string& x : b.extras) {
        s += x;
        s += ';';
    }
    for (const std::string& part : {std::string(), colorText(e.colors.primary),
                                    colorText(e.colors.secondary), colorText(e.colors.accent)}) {
        s += part;
        s += '|';
    }
    s += e.colors.pattern;
    return s;
}

// The picture kept at `path` if it is there and decodes as a `size` x `size` RGBA picture; else an
// invalid one, with why in `why` when a file was there but is unusable.
pl::Picture readKeptPicture(const std::string& path, int size, std::string* why) {
    std::vector<std::uint8_t> bytes;
    // A missing file leaves `why` untouched, which is how the caller tells a picture never kept
    // from one that went bad and deserves a log line.
    if (path.empty() || !pl::readFile(path, bytes, nullptr, kMaxPictureFileBytes))
        return {};  // not kept yet
    std::string reason;
    pl::Picture p = pl::decodePicture(bytes, {}, &reason);
    if (p.valid() && p.width == size && p.height == size && p.channels == 4) return p;
    // Without a reason from the decoder, the size is reported instead, for example "80 x 80" when
    // 160 was asked for.
    if (why)
        *why = reason.empty() ? std::to_string(p.width) + " x " + std::to_string(p.height) : reason;
    return {};
}

// Sixteen digits with leading zeros, so 255 becomes "00000000000000ff"; the buffer's seventeenth
// byte is the terminating zero.
std::string hex16(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

// What the factory made for one creature, each piece on first use.
struct CreatureFactory::Slot {
    // The model, its state machine and its clips live as long as something uses them (a shown
    // copy, a picture being drawn) and are made again, the same, when next asked for.
    bool tried = false;  // the blueprint was made once (its warnings logged)
    std::weak_ptr<const gen::CreatureBlueprint> blueprint;
    std::weak_ptr<const pl::AnimatorController> controller;
    // Holds two kinds of key: "state:" plus a state's name, and "motion:" plus a motion's name.
    std::map<std::string, std::weak_ptr<const pl::AnimationClip>, std::less<>> clips;
    // Strong pointers, unlike the clips above: a sound once asked for stays until the factory
    // goes.
    std::map<std::string, pl::AudioClipPtr, std::less<>> sounds;
    std::vector<pl::AudioClipPtr> soundList;
    // Needed beside the list because an empty list can be a finished result.
    bool soundListMade = false;
    std::shared_ptr<pl::Texture> picture;
    bool pictureFinal = false;  // rendered or loaded: nothing more to do
};

CreatureFactory::CreatureFactory(CreatureCatalogue catalogue, pl::Log& log,
                                 CreatureFactoryOptions options)
    : catalogue_(std::move(catalogue)), log_(log), options_(std::move(options)) {
    // Zero or less means the default of 160, and the clamp then holds whatever was asked for to
    // 16..1024. The cache key uses this final size, so pictures of different sizes never share a
    // key text.
    if (options_.pictureSize <= 0) options_.pictureSize = kPictureSizeAt1080;
    options_.pictureSize = std::clamp(options_.pictureSize, 16, 1024);
    // At least one, because renderPendingPictures() returns at once for a maximum of zero and the
    // queue would never move.
    options_.picturesPerFrame = std::max(options_.picturesPerFrame, 1);
    // The records start as null and are made by slot(). The vector is not resized after this, and
    // each record has its own allocation, so a Slot pointer stays good while other creatures are
    // added.
    slots_.resize(static_cast<std::size_t>(catalogue_.span()));
    skin_ = std::make_shared<pl::Material>("CreatureSkin");
    skin_->shininess = 0.35f;
    skin_->specular = 0.18f;
    skin_->rimLight = 0.08f;
    glass_ = std::make_shared<pl::Material>("CreatureGlass");
    glass_->transparent = true;
    glass_->doubleSided = true;
    // See-through parts leave the depth buffer alone, so that what lies behind them is not
    // rejected when it is drawn later.
    glass_->depthWrite = false;
    glass_->shininess = 0.7f;
    glass_->specular = 0.5f;
    glass_->rimLight = 0.35f;
}

CreatureFactory::~CreatureFactory() {
    // Calling wait() on a future without a result to wait for is undefined, hence the valid()
    // check.
    for (auto& f : preparing_)
        if (f.valid()) f.wait();
}

void CreatureFactory::prepareSounds(int threads) {
    // Does nothing while worker batches are uncollected or once the stepwise bake exists, so a
    // repeated call does not start the same work twice.
    if (!preparing_.empty() || bake_) return;
    if (threads <= 0) {
        // The music first: the play screen plays the app's short tune until it is made.
        std::vector<std::string> order{"music"};
        for (const std::string& name : sharedSoundNames())
            if (name != "music") order.push_back(name);
        bake_ = std::make_shared<gen::SharedSoundBake>(order, options_.seed);
        return;
    }
    // The shared sounds, the music first (it is the longest). A creature's own sounds are made
    // when first played: about half a millisecond each, and most creatures are never opened.
    std::vector<std::pair<std::string, std::function<std::vector<float>()>>> jobs;
    const std::uint64_t seed = options_.seed;
    // The "=" in front of the name is the key under which sharedSound() later looks for the
    // samples.
    for (const std::string& name : sharedSoundNames())
        jobs.push_back({"=" + name, [name, seed] { return gen::synthSharedSound(name, seed); }});
    // No more threads than jobs, so no worker starts with an empty batch.
    threads = std::min(threads, static_cast<int>(jobs.size()));
    const std::size_t n = static_cast<std::size_t>(threads);
    for (std::size_t t = 0; t < n; ++t) {
        std::vector<std::pair<std::string, std::function<std::vector<float>()>>> mine;
        // Deals the jobs out in turn: with 9 jobs and 4 threads, the first takes jobs 0, 4 and 8,
        // the second 1 and 5, the third 2 and 6, the fourth 3 and 7. An index falls to exactly one
        // thread, so moving the job out is fine.
        for (std::size_t k = t; k < jobs.size(); k += n)
            mine.push_back(std::move(jobs[k]));
        // The batch is moved into the task and its jobs hold copies of the name and seed, so a
        // worker touches no member of the factory and needs no lock.
        preparing_.push_back(std::async(std::launch::async, [mine = std::move(mine)] {
            Batch out;
            for (const auto& [key, job] : mine)
                out.push_back({key, job()});
            return out;
        }));
    }
}

std::size_t CreatureFactory::soundsPreparing() const {
    // A wait of zero seconds polls without blocking. The count is of batches, not sounds, and
    // drops to 0 once they are collected.
    return static_cast<std::size_t>(std::count_if(
        preparing_.begin(), preparing_.end(),
        [](auto& f) { return f.wait_for(std::chrono::seconds(0)) != std::future_status::ready; }));
}

void CreatureFactory::collectPreparedSounds() {
    // get() blocks until its batch is done and may be called once per future, so the list is
    // cleared afterwards. With nothing preparing, the whole call does nothing, which lets
    // sharedSound() make it freely.
    for (auto& f : preparing_)
        for (auto& [key, samples] : f.get())
            prepared_.emplace(key, std::move(samples));
    preparing_.clear();
}

CreatureFactory& CreatureFactory::install(pl::Engine& engine, const CreatureCatalogue& catalogue,
                                          CreatureFactoryOptions options) {
    if (CreatureFactory* f = find(engine)) return *f;
    if (options.cacheFolder.empty())
        if (const pl::Folders* folders = engine.services().find<pl::Folders>())
            if (!folders->cache.empty())
                options.cacheFolder = folders->cache + "/creature-pictures";
    // The grid scales with the screen's width: pictures are made at the size they are drawn.
    if (options.pictureSize <= 0)
        options.pictureSize = std::max(
            48, static_cast<int>(std::lround(kPictureSizeAt1080 *
                                             static_cast<double>(engine.screen().width) / 1080)));
    // Without threads the shared sounds are made a few steps a frame.
    const int threads =
        !pl::kThreadsAvailable ? 0
        : options.soundThreads >= 0
            ? options.soundThreads
            : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    CreatureFactory& f = engine.addSystemService(
        std::make_unique<CreatureFactory>(catalogue, engine.log(), std::move(options)));
    f.prepareSounds(threads);
    // The capture refers to the factory itself, not to the local name `f`, so it still works after
    // install() returns, for as long as the factory lives.
    engine.pendingWork().watch("sounds", [&f] { return f.soundsPreparing(); });
    return f;
}

CreatureFactory* CreatureFactory::find(pl::Engine& engine) {
    return engine.services().find<CreatureFactory>();
}

CreatureFactory::Slot* CreatureFactory::slot(int index) {
    // An index inside the range may still have no entry, so both are checked. Callers rely on
    // this: after a non-null slot they dereference catalogue_.find(index) without another test.
    if (index < 0 || index >= static_cast<int>(slots_.size()) || !catalogue_.find(index)) {
        log_.write("generator: no creature " + std::to_string(index) + " in the catalogue (" +
                   std::to_string(slots_.size()) + " creatures)");
        return nullptr;
    }
    auto& s = slots_[static_cast<std::size_t>(index)];
    if (!s) s = std::make_unique<Slot>();
    return s.get();
}

// ----- models

std::shared_ptr<const gen::CreatureBlueprint> CreatureFactory::blueprint(int index) {
    Slot* s = slot(index);
    if (!s) return nullptr;
    // Succeeds while someone still holds the model, for example a mesh renderer of a shown copy.
    if (auto kept = s->blueprint.lock()) return kept;
    const CreatureEntry& e = *catalogue_.find(index);
    // The model may be made many times, but the shape is checked and logged on the first time
    // only.
    if (!s->tried) {
        s->tried = true;
        static const char* const kShapes[] = {
            "fish",  "shark",  "puffer",  "eel",  "seahorse", "whale",  "dolphin",
            "ray",   "jelly",  "octopus", "crab", "starfish", "turtle", "quadruped",
            "biped", "lizard", "snake",   "frog", "bird",     "insect", "spider"};
        if (std::none_of(std::begin(kShapes), std::end(kShapes),
                         [&](const char* k) { return e.body.shape == k; }))
            log_.write("generator: " + e.name + ": unknown body shape \"" + e.body.shape +
                       "\"; built as the nearest family");
    }
    auto made =
        std::make_shared<const gen::CreatureBlueprint>(gen::makeBlueprint(e, options_.seed));
    // The slot does not keep the model alive: the caller must hold the returned pointer for as
    // long as it uses the model.
    s->blueprint = made;
    return made;
}

void CreatureFactory::buildPartsFrom(const std::shared_ptr<const gen::CreatureBlueprint>& kept,
                                     pl::GameObject& model) const {
    const gen::CreatureBlueprint& bp = *kept;
    pl::Engine& engine = model.engine();
    std::vector<pl::GameObject*> made(bp.parts.size(), nullptr);
    for (std::size_t i = 0; i < bp.parts.size(); ++i) {
        const gen::CreaturePart& part = bp.parts[i];
        pl::GameObject* parent = &model;
        pl::Vec3 origin;
        // Only a parent earlier in the list already has its object. A part with any other parent
        // index hangs directly under `model`, with the origin left at its default.
        if (part.parent >= 0 && part.parent < static_cast<int>(i)) {
            parent = made[static_cast<std::size_t>(part.parent)];
            origin = bp.parts[static_cast<std::size_t>(part.parent)].pivot;
        }
        pl::GameObject& o = engine.createObject(part.name, parent);
        // Pivots are in creature space while a child's position is relative to its parent: a head
        // at height 2.0 on a body at 1.5 gets a local height of 0.5.
        o.setLocalPosition(part.pivot - origin);
        // The pointer given to the renderer aims at the mesh but counts as an owner of the
        // blueprint, so one living part is enough for blueprint() to find the model again. A part
        // without triangles still gets its object, since children may hang from it.
        if (part.mesh && part.mesh->triangleCount() > 0) {
            // The mesh keeps its whole model: copies made meanwhile share the meshes.
            auto& r =
                o.addComponent<pl::MeshRenderer>(std::shared_ptr<pl::Mesh>(kept, part.mesh.get()),
                                                 part.translucent ? glass_ : skin_);
            if (part.role == gen::PartRole::Body) {
                r.castsContactShadow = true;
                // The shadow is sized from the whole creature's footprint, not the body part's:
                // bounds 2 wide and 1 deep give a radius of 0.84.
                const pl::Vec3 size = bp.boundsMax - bp.boundsMin;
                r.contactShadowRadius = std::max(size.x, size.z) * 0.42f;
            }
        }
        made[i] = &o;
    }
}

bool CreatureFactory::buildParts(int index, pl::GameObject& model) {
    const std::shared_ptr<const gen::CreatureBlueprint> bp = blueprint(index);
    if (!bp) return false;
    buildPartsFrom(bp, model);
    return true;
}

pl::GameObject& CreatureFactory::build(pl::Engine& engine, int index, pl::GameObject* parent) {
    const CreatureEntry* e = catalogue_.find(index);
    // Held until the end of the function, so that controller() and buildParts() find this same
    // model through the weak slot rather than making it again.
    const std::shared_ptr<const gen::CreatureBlueprint> bp = e ? blueprint(index) : nullptr;
    if (!bp) {
        if (e == nullptr) slot(index);  // logs the unknown index
        return engine.createObject("Creature " + std::to_string(index), parent);
    }
    pl::GameObject& creature = engine.createObject(e->name, parent);
    pl::GameObject& model = engine.createObject("Model", &creature);
    model.addComponent<pl::Animator>().setController(controller(index));
    buildParts(index, model);
    return creature;
}

std::shared_ptr<const pl::AnimatorController> CreatureFactory::controller(int index) {
    Slot* s = slot(index);
    if (!s) return nullptr;
    if (auto kept = s->controller.lock()) return kept;
    // The clips' model is shared while they are made.
    const std::shared_ptr<const gen::CreatureBlueprint> bp = blueprint(index);
    std::shared_ptr<const pl::AnimatorController> made =
        buildCreatureController(*catalogue_.find(index), assets());
    // Weak as well: the caller's pointer, such as the one handed to an Animator, is what keeps the
    // state machine alive.
    s->controller = made;
    return made;
}

CreatureAssets CreatureFactory::assets() {
    CreatureAssets a;
    // Both sources capture the factory by `this`, so the returned object must not be used after
    // the factory is gone.
    a.sound = [this](const CreatureEntry& e, const std::string& name) {
        return sound(e.index, name);
    };
    a.motion = [this](const CreatureEntry& e, const CreatureState& st) {
        return stateClip(e.index, st);
    };
    return a;
}

// ----- pose clips

std::shared_ptr<const pl::AnimationClip> CreatureFactory::stateClip(int index,
                                                                    const CreatureState& state) {
    Slot* s = slot(index);
    const std::shared_ptr<const gen::CreatureBlueprint> bp = blueprint(index);
    if (!s || !bp) return nullptr;
    // The prefix keeps a state named "walk" apart from the plain motion "walk" that clip() stores
    // in the same map; the state's clip also carries events.
    const std::string key = "state:" + state.name;
    if (auto it = s->clips.find(key); it != s->clips.end())
        if (auto kept = it->second.lock()) return kept;
    const CreatureEntry& e = *catalogue_.find(index);
    if (!gen::isKnownMotion(state.motion))
        log_.write("generator: " + e.name + ": state \"" + state.name +
                   "\" has the unknown motion \"" + state.motion + "\"; it rests");
    gen::MotionRequest req;
    req.name = e.name + "/" + state.name;
    req.motion = state.motion;
    req.length = state.length;
    req.speed = state.speed;
    // The state's sound speed times its playing speed, for example 2 x 1.5 = 3; without audio it
    // is 0.
    req.step = state.audio ? state.audio->stateSpeed * state.speed : 0;
    auto clip = gen::makeMotionClip(*bp, req);
    // Events go in before finish(), the last call made on the clip before it is shared as const.
    for (const CreatureEvent& ev : state.events)
        clip->events.push_back({ev.time, ev.function, ev.intParameter});
    clip->finish();
    s->clips[key] = clip;
    return clip;
}

std::shared_ptr<const pl::AnimationClip> CreatureFactory::clip(int index, std::string_view motion) {
    Slot* s = slot(index);
    const std::shared_ptr<const gen::CreatureBlueprint> bp = blueprint(index);
    if (!s || !bp) return nullptr;
    const std::string key = "motion:" + std::string(motion);
    if (auto it = s->clips.find(key); it != s->clips.end())
        if (auto kept = it->second.lock()) return kept;
    const CreatureEntry& e = *catalogue_.find(index);
    gen::MotionRequest req;
    req.name = e.name + "/" + std::string(motion);
    req.motion = std::string(motion);
    req.length = gen::defaultMotionLength(motion);
    // The first state with this motion decides length, speed and step; later ones with the same
    // motion are ignored. Unlike stateClip(), no events are added.
    for (const CreatureState& st : e.animator.states)
        if (st.motion == motion) {
            req.length = st.length;
            req.speed = st.speed;
            req.step = st.audio ? st.audio->stateSpeed * st.speed : 0;
            break;
        }
    auto clip = gen::makeMotionClip(*bp, req);
    clip->finish();
    s->clips[key] = clip;
    return clip;
}

// ----- sounds

pl::AudioClipPtr CreatureFactory::sound(int index, std::string_view name) {
    Slot* s = slot(index);
    if (!s) return nullptr;
    if (auto it = s->sounds.find(name); it != s->sounds.end()) return it->second;
    const CreatureEntry& e = *catalogue_.find(index);
    // Creatures of a size share their steps, splashes, flaps and chomps.
    const std::string recipe = gen::soundRecipe(e, name);
    pl::AudioClipPtr clip;
    if (auto it = recipes_.find(recipe); it != recipes_.end()) {
        clip = it->second;
    } else {
        if (!gen::isSoundName(name))
            log_.write("generator: " + e.name + ": no recipe for the sound \"" + std::string(name) +
                       "\"; its voice is used");
        // The maker holds copies of the entry, name and seed, so the clip can still produce its
        // samples after the factory is gone.
        clip = pl::AudioClip::deferred(
            recipe,
            [e, sound = std::string(name), seed = options_.seed] {
                return gen::synthCreatureSound(e, sound, seed);
            },
            1, gen::kSampleRate);
        recipes_.emplace(recipe, clip);
    }
    s->sounds.emplace(std::string(name), clip);
    return clip;
}

const std::vector<pl::AudioClipPtr>& CreatureFactory::sounds(int index) {
    // Static, so the reference returned for an unknown index stays valid.
    static const std::vector<pl::AudioClipPtr> kNone;
    Slot* s = slot(index);
    if (!s) return kNone;
    if (!s->soundListMade) {
        s->soundListMade = true;
        s->soundList = creatureSounds(*catalogue_.find(index), assets());
    }
    return s->soundList;
}

const std::vector<std::string>& CreatureFactory::sharedSoundNames() {
    static const std::vector<std::string> kNames = {
        "coin", "tick", "victory1", "victory2", "victory3", "shutter", "jewel", "pop", "music"};
    return kNames;
}

pl::AudioClipPtr CreatureFactory::sharedSound(std::string_view name) {
    if (auto it = shared_.find(name); it != shared_.end()) return it->second;
    // The clip is returned at once and takes its samples from the bake when they are needed. It
    // shares ownership of the bake, which therefore outlives the factory if a clip does.
    if (bake_ && bake_->holds(name)) {
        auto clip = pl::AudioClip::madeOnce(
            std::string(name), [bake = bake_, key = std::string(name)] { return bake->take(key); },
            1, gen::kSampleRate);
        shared_.emplace(std::string(name), clip);
        return clip;
    }
    // Waits for all worker batches, not just the one holding this name.
    collectPreparedSounds();
    std::vector<float> samples;
    std::string key = "=";
    key += name;
    if (auto p = prepared_.find(key); p != prepared_.end()) {
        // The clip becomes the owner of the samples; the emptied entry goes, since later calls are
        // answered from shared_.
        samples = std::move(p->second);
        prepared_.erase(p);
    } else {
        // Reached when no worker prepared the name: it is synthesised here, on the calling thread.
        // An unknown name comes back empty and is not remembered, so it is logged on each request.
        samples = gen::synthSharedSound(name, options_.seed);
    }
    if (samples.empty()) {
        log_.write("generator: no shared sound \"" + std::string(name) + "\"");
        return nullptr;
    }
    auto clip =
        pl::AudioClip::fromSamples(std::string(name), std::move(samples), 1, gen::kSampleRate);
    shared_.emplace(std::string(name), clip);
    return clip;
}

bool CreatureFactory::sharedSoundMade(std::string_view name) const {
    // Without a stepwise bake this is true even while workers are busy; soundsPreparing() reports
    // on those.
    return !bake_ || !bake_->making(name);
}

// ----- button pictures

std::string CreatureFactory::pictureKey(int index) const {
    const CreatureEntry* e = catalogue_.find(index);
    if (!e) return {};
    return hex16(gen::hashText(pictureSource(*e, options_.seed, options_.pictureSize)));
}

std::string CreatureFactory::picturePath(int index) const {
    if (options_.cacheFolder.empty() || !catalogue_.find(index)) return {};
    // The key is part of the file name, so a changed entry, seed, size or version looks for
    // another file and finds none, which makes the picture be drawn anew.
    return options_.cacheFolder + "/" + std::to_string(index) + "-" + pictureKey(index) + ".png";
}

bool CreatureFactory::loadCachedPicture(int index, pl::Texture& texture) {
    const std::string path = picturePath(index);
    std::string why;
    pl::Picture p = readKeptPicture(path, options_.pictureSize, &why);
    if (!p.valid()) {
        if (!why.empty())
            log_.write("generator: the cached picture " + path + " is unusable (" + why +
                       "); it is drawn again");
        return false;
    }
    texture.setPicture(std::move(p));
    texture.setRemake(pictureAgain(index));
    ++loaded_;
    return true;
}

std::function<pl::Picture()> CreatureFactory::pictureAgain(int index) const {
    // Not the factory itself: the picture may outlive it.
    return [path = picturePath(index), e = *catalogue_.find(index), size = options_.pictureSize] {
        if (pl::Picture p = readKeptPicture(path, size, nullptr); p.valid()) return p;
        return gen::drawBadge(e, size);  // its stand-in rather than nothing
    };
}

void CreatureFactory::storePicture(int index, const pl::Picture& picture) {
    const std::string path = picturePath(index);
    if (path.empty()) return;
    std::string error;
    // Failures here are logged and nothing more: the caller still puts the picture into the
    // texture, and only the copy for later runs is missing.
    if (!pl::ensureFolder(options_.cacheFolder, &error)) {
        log_.write("generator: cannot make the picture cache " + options_.cacheFolder + ": " +
                   error);
        return;
    }
    const std::vector<std::uint8_t> png = pl::encodePng(picture, {false, 6, 1});
    if (!pl::writeFileAtomic(path, png, &log_, &error))
        log_.write("generator: cannot keep the picture " + path + ": " + error);
}

std::shared_ptr<pl::Texture> CreatureFactory::buttonPicture(int index) {
    Slot* s = slot(index);
    if (!s) return nullptr;
    // Callers keep this one texture and its contents are replaced later, so a button need not ask
    // again. It also means a creature is queued below at most once by this method.
    if (s->picture) return s->picture;
    const CreatureEntry& e = *catalogue_.find(index);
    s->picture = std::make_shared<pl::Texture>();
    s->picture->name = e.name + "/picture";
    s->picture->setGpuOnly(true);  // drawn, never edited: the GPU copy is enough
    if (loadCachedPicture(index, *s->picture)) {
        s->pictureFinal = true;
    } else {
        // The badge is drawn only if it is shown before the picture is rendered.
        const int size = std::max(options_.pictureSize, 8);
        s->picture->setPictureMaker(
            size, size, 4, [e, size = options_.pictureSize] { return gen::drawBadge(e, size); });
        pending_.push_back(index);
    }
    return s->picture;
}

int CreatureFactory::renderPendingPictures(pl::Engine& engine, int max, float budgetMillis) {
    const auto start = std::chrono::steady_clock::now();
    auto spent = [&start] {
        return std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    };
    if ((pending_.empty() && reading_.empty()) || max <= 0) return 0;
    auto* rs = engine.services().find<pl::RenderSystem>();
    pl::Renderer* renderer = rs ? &rs->renderer() : nullptr;
    if (!renderer || renderer->name() == "null") {
        pending_.clear();  // no GPU: the badges stay
        reading_.clear();
        releasePictureScratch();
        return 0;
    }
    // A piece of work is begun when it is the frame's first or when it fits in what is left
    // of the budget, going by what the last one of its kind took.
    int done = 0;
    // The first piece always goes ahead, so a slow device still makes progress. After that, with a
    // budget of 6 ms and 4 ms spent, a piece that last took 1.5 ms is begun and one that took 2.5
    // ms is not.
    const auto fits = [&](float lastMillis) {
        return done == 0 || (done < max && spent() + lastMillis <= budgetMillis);
    };
    // The pictures drawn on earlier frames whose read-back came, oldest first.
    std::erase_if(reading_, [&](PictureRead& r) {
        if (!fits(finishMillis_)) return false;
        const float before = spent();
        if (!finishPictureRead(r)) return false;
        finishMillis_ = spent() - before;
        ++done;
        return true;
    });
    if (!studio_) studio_ = std::make_unique<gen::PictureStudio>();
    while (!pending_.empty() && fits(startMillis_)) {
        const float before = spent();
        const int index = pending_.front();
        // Taken off the queue before anything can fail, so a picture that cannot be drawn is not
        // retried for ever.
        pending_.erase(pending_.begin());
        Slot* s = slot(index);
        const std::shared_ptr<const gen::CreatureBlueprint> bp = blueprint(index);
        if (!s || !bp || s->pictureFinal || !s->picture) continue;
        // The model is captured by value and the parts are built from it directly, so the studio
        // gets the same blueprint both as data and as objects.
        PictureRead r{
            index, studio_->start(*renderer, *bp, options_.pictureSize,
                                  [this, bp](pl::GameObject& root) { buildPartsFrom(bp, root); })};
        ++done;
        if (!r.read)
            pictureNotRendered(index);
        else if (!finishPictureRead(r))  // a renderer that reads at once has the picture now
            reading_.push_back(std::move(r));
        // With a renderer that reads at once this includes the finishing half, so the next
        // estimate covers the whole cost.
        startMillis_ = spent() - before;
    }
    if (pending_.empty() && reading_.empty()) releasePictureScratch();
    return done;
}

bool CreatureFactory::finishPictureRead(PictureRead& r) {
    std::optional<pl::Picture> shot = r.read->take();
    // Three outcomes: pixels came, the read is still under way (false, ask again later), or
    // neither, which means it was lost. True tells the caller to drop the read.
    if (!shot && r.read->underWay()) return false;
    Slot* s = slot(r.index);
    if (!s || !s->picture) return true;
    if (!shot) {  // the read went with its renderer (a lost context): the next one draws it
        log_.write("generator: the picture of " + catalogue_.find(r.index)->name +
                   " was lost with the screen; it is drawn again");
        pending_.push_back(r.index);
        return true;
    }
    pl::Picture p = gen::PictureStudio::finish(std::move(*shot), r.read->rowsBottomUp());
    if (!p.valid()) {
        pictureNotRendered(r.index);
        return true;
    }
    // Stored before the next line moves the pixels out of `p`. The file written here is also what
    // the remake function tries first.
    storePicture(r.index, p);
    s->picture->setPicture(std::move(p));
    s->picture->setRemake(pictureAgain(r.index));
    s->pictureFinal = true;
    ++rendered_;
    return true;
}

void CreatureFactory::pictureNotRendered(int index) {
    // The index is not queued again, and buttonPicture() returns the existing texture, so the
    // badge stays for the rest of the session.
    log_.write("generator: the picture of " + catalogue_.find(index)->name +
               " could not be rendered; its badge stays");
}

void CreatureFactory::releasePictureScratch() {
    // The studio is made again by renderPendingPictures() if more pictures are queued later.
    studio_.reset();
#if defined(__GLIBC__)
    // Making every model, clip, sound and picture freed far more than it kept; without this the
    // heap keeps those pages resident for the whole session.
    malloc_trim(0);
#endif
}

void CreatureFactory::render(pl::Engine& engine) {
    // This work can wait: it gives way in a frame that is long already (a scene's first one,
    // the first physics step), for a few frames at most, so that a slow phone gets it too.
    if (engine.time().frameMillisSoFar() > options_.busyFrameMillis &&
        framesGivenWay_ < kMostFramesGivenWay) {
        ++framesGivenWay_;
        return;
    }
    framesGivenWay_ = 0;
    // Pictures first: a frame that drew one has had its share; the sounds' steps come after.
    const int drawn =
        renderPendingPictures(engine, options_.picturesPerFrame, options_.pictureMillisPerFrame);
    // Zero also covers frames where every read-back is still under way and nothing new was begun,
    // so the sounds can use that time.
    if (drawn == 0 && bake_ && !bake_->finished()) bake_->step(options_.soundMillisPerFrame);
}

}  // namespace pellora
