// The creature catalogue reader: any text gives entries whose indices keep their places, whose
// states run at bounded speeds and lengths, fish before animals, and a line for every refusal.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/creature_catalogue.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pl::Log log;
    log.setStderr(false);
    pl::LogCapture lines(log);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pellora::CreatureCatalogue cat = pellora::parseCatalogue(text, log, "fuzz.json");

    int last = -1;
    bool animals = false;
    for (const pellora::CreatureEntry& e : cat.creatures) {
        if (e.index <= last || e.index >= cat.span()) __builtin_trap();  // ascending, in span
        if (cat.find(e.index) != &e) __builtin_trap();
        if (e.name.empty() || e.animator.states.empty() || e.animator.parameters.empty())
            __builtin_trap();
        if (animals && e.kind == pellora::CreatureKind::Fish) __builtin_trap();
        animals = animals || e.kind == pellora::CreatureKind::Animal;
        for (const pellora::CreatureState& s : e.animator.states) {
            // Unbounded, one frame would fire a state's events without end.
            if (!(std::fabs(s.speed) <= 10) || !(s.length >= 0.05f && s.length <= 600))
                __builtin_trap();
            if (s.audio && s.audio->clips.size() != s.audio->frame.size()) __builtin_trap();
        }
        last = e.index;
    }
    for (const pellora::CreatureGap& g : cat.gaps)
        if (cat.find(g.index) != nullptr || g.index >= cat.span()) __builtin_trap();
    // Every refused entry says so.
    int refused = 0;
    for (const std::string& line : lines.lines())
        refused += line.size() > 9 && line.compare(line.size() - 9, 9, "; refused") == 0;
    if (refused != static_cast<int>(cat.gaps.size())) __builtin_trap();
    return 0;
}
