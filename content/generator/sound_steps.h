#pragma once
// A sound made in steps: each step mixes one more note into the samples, the last ones finish
// them. Run at once, or a few steps a frame where there are no threads to make it on; the
// samples are the same either way, since the steps run in the same order.

#include <cstddef>
#include <functional>
#include <vector>

#include "content/generator/synth.h"

namespace pellora::gen::synth {

class SoundSteps {
  public:
    // A step on the samples so far; it runs again in the next step() until it gives true (a
    // pass over a long sound, a part at a time).
    using Step = std::function<bool(Samples&)>;

    // A step that is done in one go (a filter, the loop's seam).
    void add(std::function<void(Samples&)> step);
    void addInParts(Step step) { steps_.push_back(std::move(step)); }
    // Mixes what `make` gives, times `gain`, in from `atSeconds`; `make` runs in its step.
    void mix(std::function<Samples()> make, float atSeconds, float gain = 1);
    // Mixes samples made already (noise, which draws from the sound's random stream in order).
    void mix(Samples made, float atSeconds, float gain = 1);

    // finish(peak, fadeEnds), a part of the samples a step.
    void finish(float peak, bool fadeEnds);
    // Room for `samples` at once, so that a sound made over many frames grows in one place.
    void reserve(std::size_t samples) { out_.reserve(samples); }

    bool done() const { return next_ >= steps_.size(); }
    std::size_t stepsLeft() const { return steps_.size() - next_; }
    // Runs the next step; false when none was left.
    bool step();
    // The finished samples, running what is left first; the steps are let go.
    Samples take();

  private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    Samples out_;
};

}  // namespace pellora::gen::synth
