#pragma once
// Writes a pose loop's curves from functions of the loop's phase (0..1): every curve is
// sampled densely enough for its fastest beat and its last key repeats its first, so the loop
// closes exactly. Values are given relative to the part's rest pose. `beats` is how many times
// the curve's fastest wave turns over the loop (eight keys a beat, 16 to 96 keys). Internal to
// the generator.

#include <functional>
#include <map>

#include "content/generator/creature_blueprint.h"
#include "platform/animation/animation_clip.h"

namespace pellora::gen {

class MotionKeys {
  public:
    MotionKeys(const CreatureBlueprint& model, pl::AnimationClip& clip)
        : model_(model), clip_(clip) {}

    // The part's rotation at phase t (rest: identity).
    void turn(int part, const std::function<pl::Quat(float)>& f, int beats = 1);
    // A swing of `degrees(t)` about the part's hinge.
    void swing(int part, const std::function<float(float)>& degrees, int beats = 1);
    // The part's offset from its rest position at phase t.
    void move(int part, const std::function<pl::Vec3(float)>& f, int beats = 1);
    // The part's scale at phase t (rest: one).
    void resize(int part, const std::function<pl::Vec3(float)>& f, int beats = 1);

    const CreatureBlueprint& model() const { return model_; }
    const CreaturePart& part(int i) const { return model_.parts[static_cast<std::size_t>(i)]; }

  private:
    pl::PartCurves& curves(int part);
    pl::Vec3 restPosition(int part) const;
    template <class T, class F>
    void sample(std::vector<pl::Keyframe<T>>& keys, int beats, const F& f);

    const CreatureBlueprint& model_;
    pl::AnimationClip& clip_;
    std::map<int, std::size_t> index_;
};

}  // namespace pellora::gen
