// Every creature of the catalogue, in creature-index order, as a hidden child of the placement
// plane (under the holder that undoes the plane's scale): the creature (Fish2) and its first child
// "Model" with the state machine, the sounds its clip events call and the body the creature
// generator makes when the creature is shown (play_generated.h).

#include "content/creature_controller.h"
#include "game/Fish2.h"
#include "game/HayvanSesCal.h"
#include "game/SelectPlanePlacer.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/services.h"
#include "platform/device/folders.h"
#include "scenes/play_generated.h"
#include "scenes/play_screen.h"
#include "scenes/play_screen_names.h"

namespace pellora::play {

namespace {

void buildCreature(PlayScreen& s, const CreatureEntry& c) {
    pl::Engine& e = s.engine;
    pl::GameObject& creature =
        e.createObject(c.name, s.creatureHolder ? s.creatureHolder : s.plane);
    creature.setLocalPosition({0, c.startheight, 0});
    auto& mover = creature.addComponent<Fish2>();
    mover.selectPlaneObj = s.plane;
    mover.sceneObj = s.sceneObj;
    mover.kup = s.kup;
    mover.ok = s.ok;
    mover.cam = s.camera;
    mover.minheight = c.minheight;
    mover.maxheight = c.maxheight;
    mover.startheight = c.startheight;
    mover.rmin = c.rmin;
    mover.rmax = c.rmax;
    mover.shockWavePrefObj = s.shockWaveTemplate;

    pl::GameObject& model = e.createObject(kCreatureModel, &creature);
    model.addComponent<pl::Animator>();
    auto& voice = model.addComponent<pl::AudioSource>();
    voice.setPlayOnAwake(false);
    auto& sounds = model.addComponent<HayvanSesCal>();
    sounds.hayvanSesler = generatedSounds(s, c);
    generatedBody(s, model, c);

    creature.setActive(false);  // one creature at a time is shown, once opened
    s.creatures.push_back(&creature);
    s.placer->animals.emplace_back(&creature);
}

}  // namespace

const CreatureCatalogue& playCatalogue(pl::Engine& engine) {
    if (auto* cat = engine.services().find<CreatureCatalogue>()) return *cat;
    const pl::Folders* folders = engine.services().find<pl::Folders>();
    const std::string path =
        folders ? folders->content + "/creatures.json" : defaultCataloguePath();
    return engine.services().add(
        std::make_unique<CreatureCatalogue>(loadCatalogue(path, engine.log())));
}

void buildPlayCreatures(PlayScreen& s) {
    for (const CreatureEntry& c : s.catalogue.creatures) {
        // A refused entry keeps its index as an empty place, which the plane ignores.
        while (static_cast<int>(s.placer->animals.size()) < c.index)
            s.placer->animals.emplace_back();
        buildCreature(s, c);
    }
}

}  // namespace pellora::play
