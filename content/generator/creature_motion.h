#pragma once
// Pose loops for a creature's states: curves on its parts' paths that swing legs in a gait,
// wag tails, paddle fins, beat wings and bob the body. Each loop ends where it starts. The
// walking gait is matched to the roaming step, so feet keep still on the ground while the body
// passes over them.

#include <memory>
#include <string>
#include <string_view>

#include "content/generator/creature_blueprint.h"

namespace pl {
struct AnimationClip;
}

namespace pellora::gen {

// The motions the generator knows.
bool isKnownMotion(std::string_view motion);
// Seconds of one pass of `motion` when no state gives a length.
float defaultMotionLength(std::string_view motion);

// How far the creature moves per second (its own units, on a plane of scale 1) for a roaming
// step `step` (PlayAudioClip's stateSpeed x the state's speed), the way Fish2 moves it: half of
// step / 0.4331099 per second.
float roamSpeed(float step);

struct MotionRequest {
    std::string name;     // the clip's name
    std::string motion;   // rest, walk, swim, fly, ...
    float length = 1;     // seconds of one pass at speed 1
    float speed = 1;      // the state's speed (the clip plays this much faster)
    float step = 0;       // the roaming step while the state plays (0: stays put)
    float touchdown = 0;  // point of the loop (0..1) where the first feet land (its step sound)
};

// The pose loop for `request` on `model`, with keys only (no events; not yet finished).
std::shared_ptr<pl::AnimationClip> makeMotionClip(const CreatureBlueprint& model,
                                                  const MotionRequest& request);

}  // namespace pellora::gen
