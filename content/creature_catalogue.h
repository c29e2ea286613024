#pragma once
// The creature catalogue (content/creatures.json) as plain values: every fish and animal of the
// play scene in creature-index order (the 48 fish first, then the animals), with its price, body
// plan, colours, sounds, heights, ranges and state machine. Shared by the play scene and the
// creature generator.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vec.h"

namespace pl {
class Log;
}

namespace pellora {

enum class CreatureKind { Fish, Animal };

// The body plan the generator builds low-poly parts from. Sizes in scene units at scale 1.
struct CreatureBody {
    std::string shape = "quadruped";  // fish, shark, ray, ..., quadruped, bird, insect, ...
    float length = 1, height = 1, width = 1;
    float head = 0.3f;  // head size, scene units
    int legs = 0;
    std::string tail = "none";  // fin, long, short, fluffy, none
    int fins = 0;
    int wings = 0;
    std::string ears = "none";  // none, round, long, pointy
    int horns = 0;
    std::vector<std::string> extras;  // "mane", "trunk", "shell", ...
};

struct CreatureColors {
    pl::Color primary{0.6f, 0.6f, 0.6f};
    pl::Color secondary{0.9f, 0.9f, 0.9f};
    pl::Color accent{0.1f, 0.1f, 0.1f};
    std::string pattern = "plain";  // plain, stripes, spots, belly, bands
};

struct CreatureSound {
    std::string voice;  // the voice the generator synthesises: bark, meow, bubble, ...
    float pitch = 1;
    // The creature's sounds in the order clip events index them (HayvanSesCal.sesCal(i)).
    std::vector<std::string> clips;
};

// Settings of the state's sound and movement behaviour (PlayAudioClip).
struct CreatureStateAudio {
    std::vector<std::string> clips;  // sound names, one per point of the loop
    std::vector<float> frame;        // point of the loop (0..1) of each clip; same size as clips
    float pitchmin = 1, pitchmax = 1;
    float stateSpeed = 0;  // step length per unit of state speed; 0: the creature stays put
};

// A clip event: at `time` seconds of the state's clip, `function` is called with `intParameter`.
struct CreatureEvent {
    float time = 0;
    std::string function;
    int intParameter = 0;
};

struct CreatureState {
    std::string name;
    std::string parameter;  // the bool parameter that leads here
    std::string motion;     // pose loop: rest, walk, swim, fly, eat, play, jump, ...
    float speed = 1;
    bool loop = true;
    float length = 1;  // seconds of one pass
    std::optional<CreatureStateAudio> audio;
    std::vector<CreatureEvent> events;
};

struct CreatureParameter {
    std::string name;
    bool defaultValue = false;
};

struct CreatureAnimator {
    std::vector<CreatureParameter> parameters;  // bool parameters; the first is the resting one
    std::vector<CreatureState> states;          // the first is the default state
};

struct CreatureEntry {
    int index = 0;
    std::string name;
    CreatureKind kind = CreatureKind::Fish;
    int price = 0;  // points
    bool flies = false;
    CreatureBody body;
    CreatureColors colors;
    CreatureSound sound;
    float minheight = 1, maxheight = 4, startheight = 0;
    float rmin = 20, rmax = 35;
    CreatureAnimator animator;
};

// A creature index whose entry was refused: its buttons and place stay, empty, so that the
// indices after it (and the lock strings stored by grid position) keep their meaning.
struct CreatureGap {
    int index = 0;
    CreatureKind kind = CreatureKind::Fish;  // the grid it leaves a hole in
};

struct CreatureCatalogue {
    int version = 0;
    std::vector<CreatureEntry> creatures;  // the usable entries in creature-index order
    std::vector<CreatureGap> gaps;         // the refused ones, in index order

    int size() const { return static_cast<int>(creatures.size()); }
    // One past the highest creature index, gaps included.
    int span() const;
    bool empty() const { return creatures.empty(); }
    // How many entries are fish (they come first).
    int fishCount() const;
    // How many entries are animals (they follow the fish).
    int animalCount() const { return size() - fishCount(); }
    // The entry with creature index `index`, or null (also for a gap).
    const CreatureEntry* find(int index) const;
    // Creature indices of the flying creatures, in index order.
    std::vector<int> flyingIndices() const;
};

// Reads the catalogue file at `path`. A missing or unreadable file, or one that is not a
// catalogue, gives an empty catalogue. A bad entry (no name, no state machine, a state whose
// speed or length is out of range, ...) is refused and leaves a gap; the others are kept with
// their indices. Problems are logged as "content: ..." lines.
CreatureCatalogue loadCatalogue(const std::string& path, pl::Log& log);
// The same from text; `source` names it in log lines.
CreatureCatalogue parseCatalogue(std::string_view text, pl::Log& log,
                                 std::string_view source = "creatures.json");

// The catalogue file of the source tree, "content/creatures.json" under the source root.
std::string defaultCataloguePath();

// "#rrggbb" (or "#rrggbbaa") as a colour; false for anything else.
bool parseHexColor(std::string_view text, pl::Color& out);

}  // namespace pellora
