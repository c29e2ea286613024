/*
 * Makes shared sounds a slice at a time, so that the work can be spread over many calls. The
 * constructor queues one steps object per sound, step() works on the front of the queue and moves
 * finished samples to made_, and take() hands a sound out and forgets it. One mutex guards both
 * containers, so a caller may wait while step() uses up its budget.
 */
#include "content/generator/shared_sound_bake.h"

#include <algorithm>
#include <chrono>

#include "content/generator/creature_sounds.h"
#include "content/generator/sound_steps.h"

namespace pellora::gen {

namespace {

template <class Making>
auto find(Making& making, std::string_view name) {
    return std::find_if(making.begin(), making.end(),
                        [&](const auto& m) { return m.first == name; });
}

}  // namespace

SharedSoundBake::SharedSoundBake(const std::vector<std::string>& names, std::uint64_t seed)
    : seed_(seed) {
    // Names for which sharedSoundSteps returns null are left out of the queue.
    for (const std::string& name : names)
        if (std::unique_ptr<synth::SoundSteps> steps = sharedSoundSteps(name, seed))
            making_.emplace_back(name, std::move(steps));
}

SharedSoundBake::~SharedSoundBake() = default;

void SharedSoundBake::step(float budgetMillis) {
    const auto start = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    bool first = true;
    while (!making_.empty()) {
        const float spent =
            std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        // The first step runs whatever the budget, so even 0 makes progress. The time spent
        // waiting for the lock counts too.
        if (!first && spent >= budgetMillis) return;
        first = false;
        auto& [name, steps] = making_.front();
        steps->step();
        if (steps->done()) {
            // The name and steps are references into the front entry, so the result is stored
            // before the entry is erased.
            made_.emplace(name, steps->take());
            making_.erase(making_.begin());
        }
    }
}

bool SharedSoundBake::making(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return find(making_, name) != making_.end();
}

bool SharedSoundBake::holds(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return made_.contains(name) || find(making_, name) != making_.end();
}

bool SharedSoundBake::finished() const {
    std::lock_guard lock(mutex_);
    return making_.empty();
}

std::vector<float> SharedSoundBake::take(std::string_view name) {
    std::lock_guard lock(mutex_);
    if (auto it = made_.find(name); it != made_.end()) {
        std::vector<float> samples = std::move(it->second);
        made_.erase(it);
        return samples;
    }
    auto it = find(making_, name);
    // A name in neither container, including one already taken, is synthesised here in full with
    // the same seed.
    if (it == making_.end()) return synthSharedSound(name, seed_);
    std::vector<float> samples = it->second->take();
    making_.erase(it);
    return samples;
}

}  // namespace pellora::gen
