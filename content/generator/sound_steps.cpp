/*
 * Builds a sound as a queue of steps that run in order on one shared sample buffer. A step stays
 * at the head of the queue until it reports that it is done, which lets a long pass spread over
 * many calls. The closing passes have to be queued after the mixing they measure.
 */
#include "content/generator/sound_steps.h"

#include <algorithm>
#include <memory>

namespace pellora::gen::synth {

namespace {
constexpr std::size_t kPart = 1 << 16;  // samples a step of a pass over the whole sound
}

void SoundSteps::add(std::function<void(Samples&)> step) {
    steps_.push_back([step = std::move(step)](Samples& out) {
        step(out);
        return true;
    });
}

void SoundSteps::finish(float peak, bool fadeEnds) {
    // The loudest sample first, then the scaling, as synth::finish does in one go.
    auto top = std::make_shared<float>(0.0f);
    // Shared by both passes: the first leaves the peak for the second and sets the position back
    // to 0.
    auto at = std::make_shared<std::size_t>(0);
    addInParts([top, at](Samples& out) {
        if (out.empty()) out.assign(static_cast<std::size_t>(frames(0.05f)), 0.0f);
        *top = std::max(*top, loudest(out, *at, *at + kPart));
        *at += kPart;
        if (*at < out.size()) return false;
        *at = 0;
        return true;
    });
    addInParts([top, at, peak, fadeEnds](Samples& out) {
        scaleRange(out, *at, *at + kPart, *top, peak, fadeLength(out, fadeEnds));
        *at += kPart;
        return *at >= out.size();
    });
}

void SoundSteps::mix(std::function<Samples()> make, float atSeconds, float gain) {
    add([make = std::move(make), atSeconds, gain](Samples& out) {
        mixInto(out, make(), atSeconds, gain);
    });
}

void SoundSteps::mix(Samples made, float atSeconds, float gain) {
    add([made = std::move(made), atSeconds, gain](Samples& out) {
        mixInto(out, made, atSeconds, gain);
    });
}

bool SoundSteps::step() {
    if (done()) return false;
    // A step that gives false stays next; 100,000 samples take two calls a pass.
    if (steps_[next_](out_)) steps_[next_++] = nullptr;  // what it held goes now
    return true;
}

Samples SoundSteps::take() {
    while (step()) {
    }
    steps_.clear();
    next_ = 0;
    return std::move(out_);
}

}  // namespace pellora::gen::synth
