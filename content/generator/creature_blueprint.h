#pragma once
// A creature's low-poly model as plain data: its parts (body, head, eyes, legs, tail, fins,
// wings, ears, horns, extras), each a mesh around its own pivot, hung in a tree under the
// animator's object, plus what the pose clips need to know (how it moves, leg lengths).
// Made once per creature by makeBlueprint and shared by every copy built from it.

#include <memory>
#include <string>
#include <vector>

#include "content/creature_catalogue.h"
#include "platform/render/mesh.h"

namespace pellora::gen {

enum class PartRole {
    Body,
    Head,
    Eye,
    Leg,      // swings under the body; `reach` is hip to foot
    Arm,      // front limbs of upright creatures, claws of crabs
    Tail,     // a tail or one link of a tail chain (`slot` counts from the body)
    TailFin,  // the tail's fin or flukes
    Fin,      // dorsal, pectoral, anal fins; flippers
    Wing,
    Ear,
    Horn,
    Segment,   // links of a long body (eel, snake): `slot` counts from the head
    Tentacle,  // links of tentacles and jellyfish threads
    Extra,     // mane, trunk, shell, antennae, ...
};

// How the whole creature moves: picks the pose loops' style.
enum class MotionStyle {
    Fish,      // tail wags side to side, fins paddle
    Eel,       // a wave runs down the body's links
    Whale,     // flukes beat up and down (whales, dolphins)
    Ray,       // wings ripple up and down
    Jelly,     // the bell pulses, threads trail
    Octopus,   // arms sweep together
    Seahorse,  // upright, the back fin flutters
    Turtle,    // flippers row
    Walker,    // legs step in a gait
    Snake,     // slithers with a side-to-side wave
    Bird,      // walks on two legs, flies with its wings
    Insect,    // six legs, fast wings
    Starfish,  // arms curl slowly
};

struct CreaturePart {
    std::string name;                // unique among its siblings ("LegFL", "Tail2")
    int parent = -1;                 // index into parts; -1: the animator's object
    pl::Vec3 pivot;                  // creature space, at rest
    std::shared_ptr<pl::Mesh> mesh;  // around the pivot; shared by every copy, never edited
    PartRole role = PartRole::Body;
    int side = 0;     // -1 left (-x), 1 right, 0 middle
    int slot = 0;     // legs: pair from the front; chains: link from the root
    float reach = 0;  // legs: hip to foot; fins, wings: span (scene units)
    // The axis (creature space) that the part's swing turns about: a positive angle lifts a
    // wing or fin, swings a leg or arm forward, curls an arm up, wags a tail to the left.
    pl::Vec3 hinge{1, 0, 0};
    float spread = 0;          // wings: degrees about the hinge from rest to spread open
    float sway = 0;            // extras that idly sway (trunk, lure): degrees each way
    bool translucent = false;  // drawn with the see-through material (jellyfish)
};

struct CreatureBlueprint {
    std::string name;
    std::string shape;
    MotionStyle style = MotionStyle::Walker;
    std::vector<CreaturePart> parts;
    pl::Vec3 boundsMin, boundsMax;  // creature space, all parts at rest
    float groundClearance = 0;      // body centre height above the ground at rest
    bool upright = false;           // stands on its hind legs (bipeds, penguins)
    bool hops = false;              // walks in hops, all legs together (frogs, rabbits, kangaroos)

    // The path of part `i` from the animator's object ("Body/Head/EyeL"), as clips name it.
    std::string pathOf(int i) const;
    // Indices of the parts with `role`.
    std::vector<int> partsWith(PartRole role) const;
    int find(const std::string& name) const;  // -1 when absent
    int triangleCount() const;
};

// The model of `entry`. Deterministic for a seed.
CreatureBlueprint makeBlueprint(const CreatureEntry& entry, std::uint64_t seed);

}  // namespace pellora::gen
