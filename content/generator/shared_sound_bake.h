#pragma once
// The shared sounds made a few steps a frame, for builds without threads: no frame spends more
// than its budget on them, and a sound asked for before its turn is finished then. Shared by the
// factory and the clips it handed out, which take their samples from here when first played.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pellora::gen {

namespace synth {
class SoundSteps;
}

class SharedSoundBake {
  public:
    // Makes `names` in this order (unknown names are left out).
    SharedSoundBake(const std::vector<std::string>& names, std::uint64_t seed);
    ~SharedSoundBake();

    // Runs steps for about `budgetMillis` (at least one while any is left).
    void step(float budgetMillis);
    // True while `name` is still being made.
    bool making(std::string_view name) const;
    // True while `name` has not been taken yet (being made or made).
    bool holds(std::string_view name) const;
    bool finished() const;
    // The samples of `name`, finished now when still being made; made afresh when they were
    // taken already.
    std::vector<float> take(std::string_view name);

  private:
    std::uint64_t seed_;
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::unique_ptr<synth::SoundSteps>>> making_;  // in turn
    std::map<std::string, std::vector<float>, std::less<>> made_;
};

}  // namespace pellora::gen
