/*
 * Turns a request for a named motion into an animation clip of pose keys. A table ties the motion
 * names to a default length and a loop function; makeMotionClip looks the name up, sets the clip's
 * length, and builds a MotionKeys over the clip and a MotionContext over the model. The context's
 * constructor sorts the model's parts by role, so it must finish before a loop runs. The loop then
 * calls shared helpers such as blink, breathe and wagTail, which write curves through the same
 * MotionKeys into the clip.
 */
#include "content/generator/creature_motion.h"

#include <algorithm>
#include <cmath>

#include "content/generator/motion_context.h"
#include "platform/animation/animation_clip.h"

namespace pellora::gen {

namespace {

// Fish2 moves the creature toward its marker by half of step x dt / kStepScale a frame.
constexpr float kFishStepScale = 0.4331099f;

struct MotionInfo {
    const char* name;
    float defaultLength;
    void (*loop)(MotionContext&);
};

constexpr MotionInfo kMotions[] = {
    {"rest", 2.5f, restLoop}, {"walk", 1.0f, walkLoop},   {"swim", 1.0f, swimLoop},
    {"fly", 0.8f, flyLoop},   {"eat", 1.6f, eatLoop},     {"play", 1.4f, playLoop},
    {"jump", 1.2f, jumpLoop}, {"sleep", 3.0f, sleepLoop}, {"dance", 2.0f, danceLoop},
    {"roll", 1.6f, rollLoop}, {"spin", 1.4f, spinLoop},   {"look", 2.2f, lookLoop},
};

const MotionInfo* motionInfo(std::string_view motion) {
    for (const MotionInfo& m : kMotions)
        if (motion == m.name) return &m;
    return nullptr;
}

}  // namespace

bool isKnownMotion(std::string_view motion) {
    return motionInfo(motion) != nullptr;
}

float defaultMotionLength(std::string_view motion) {
    const MotionInfo* m = motionInfo(motion);
    return m ? m->defaultLength : 2.0f;
}

// A step of 0.4331099 gives 0.5 units a second, and the result grows in proportion to the step.
float roamSpeed(float step) {
    return 0.5f * step / kFishStepScale;
}

bool isAquatic(MotionStyle s) {
    switch (s) {
        case MotionStyle::Fish:
        case MotionStyle::Eel:
        case MotionStyle::Whale:
        case MotionStyle::Ray:
        case MotionStyle::Jelly:
        case MotionStyle::Octopus:
        case MotionStyle::Seahorse:
            return true;
        default:
            return false;
    }
}

MotionContext::MotionContext(const CreatureBlueprint& m, MotionKeys& k, const MotionRequest& r)
    : model(m), keys(k), request(r) {
    // The sign is dropped and a speed within 0.001 of zero counts as 1, so the division below
    // stays finite. A length of 1 at speed 2 gives 0.5 seconds.
    const float speed = std::fabs(r.speed) > 1e-3f ? std::fabs(r.speed) : 1.0f;
    seconds = std::max(r.length, 0.05f) / speed;
    height = std::max(m.boundsMax.y - m.boundsMin.y, 0.1f);
    length = std::max(m.boundsMax.z - m.boundsMin.z, 0.1f);
    std::vector<std::pair<int, int>> tailLinks;  // (slot, index)
    for (std::size_t i = 0; i < m.parts.size(); ++i) {
        const CreaturePart& p = m.parts[i];
        const int idx = static_cast<int>(i);
        switch (p.role) {
            case PartRole::Body:
                if (body < 0) body = idx;
                // The body goes to the front wherever it stands in the part list, because the sort
                // by slot further down starts at the second element.
                segments.insert(segments.begin(), idx);
                break;
            case PartRole::Head:
                if (head < 0) head = idx;
                break;
            case PartRole::Eye:
                eyes.push_back(idx);
                break;
            case PartRole::Leg:
                legs.push_back(idx);
                break;
            case PartRole::Arm:
                arms.push_back(idx);
                break;
            case PartRole::Tail:
                tailLinks.push_back({p.slot, idx});
                break;
            case PartRole::TailFin:
                tailFins.push_back(idx);
                break;
            case PartRole::Fin:
                fins.push_back(idx);
                break;
            case PartRole::Wing:
                wings.push_back(idx);
                break;
            case PartRole::Ear:
                ears.push_back(idx);
                break;
            case PartRole::Horn:
                break;
            case PartRole::Segment:
                segments.push_back(idx);
                break;
            case PartRole::Tentacle:
                // Slot 0 opens a new tentacle and other slots join the latest one, so a tentacle's
                // parts must be listed together, root first. Slots 0, 1, 2, 0, 1 give chains of
                // three and two.
                if (p.slot == 0 || tentacles.empty())
                    tentacles.push_back({idx});
                else
                    tentacles.back().push_back(idx);
                break;
            case PartRole::Extra:
                if (p.name == "Neck")
                    neck = idx;
                else
                    extras.push_back(idx);
                break;
        }
    }
    // Pairs compare by slot first and index second, so the tail runs in slot order even if its
    // parts are listed out of order.
    std::stable_sort(tailLinks.begin(), tailLinks.end());
    for (const auto& [slot, idx] : tailLinks)
        tail.push_back(idx);
    // Segments were found body first, then in order down the chain.
    std::stable_sort(segments.begin() + (segments.empty() ? 0 : 1), segments.end(),
                     [&](int a, int b) {
                         return m.parts[static_cast<std::size_t>(a)].slot <
                                m.parts[static_cast<std::size_t>(b)].slot;
                     });
}

// Rounds to a whole count so the repeats fit the loop without a cut at its end. At 3 per second,
// 1.4 seconds gives 4.2, hence 4 beats; a very short loop still gets one.
int MotionContext::beats(float perSecond) const {
    return std::max(1, static_cast<int>(std::lround(seconds * perSecond)));
}

// Tells by the hinge axis: one along x passes, while an upright one (y near 1 or -1) turns the leg
// sideways and fails.
bool MotionContext::swingsUnder(int leg) const {
    const pl::Vec3 h = model.parts[static_cast<std::size_t>(leg)].hinge;
    return std::fabs(h.y) < 0.5f;
}

// Legs that fail swingsUnder are left out of the mean. The result is 0 when none pass, so check it
// before dividing by it.
float MotionContext::meanLegReach() const {
    float sum = 0;
    int n = 0;
    for (int l : legs)
        if (swingsUnder(l)) {
            sum += model.parts[static_cast<std::size_t>(l)].reach;
            ++n;
        }
    return n ? sum / static_cast<float>(n) : 0;
}

// The lids close and reopen within 0.04 of the loop on either side of `at`. Halfway, 0.02 away,
// the eye's height is 0.55; at the centre it is 0.1. The distance doesn't wrap round the loop's
// ends.
void MotionContext::blink(float at) {
    for (int e : eyes)
        keys.resize(
            e,
            [at](float t) {
                const float d = std::fabs(t - at);
                const float shut = d < 0.04f ? 1 - d / 0.04f : 0;
                return pl::Vec3{1, 1 - 0.9f * shut, 1};
            },
            8);
}

void MotionContext::eyesShut() {
    for (int e : eyes)
        keys.resize(e, [](float) { return pl::Vec3{1.05f, 0.1f, 1}; });
}

void MotionContext::breathe(int n, float amount) {
    keys.resize(
        body,
        [n, amount](float t) {
            const float s = wave(t, n);
            return pl::Vec3{1 + amount * s * 0.6f, 1 + amount * s, 1 + amount * s * 0.3f};
        },
        n);
}

void MotionContext::wagTail(int n, float degrees, float lag, float phase) {
    for (std::size_t k = 0; k < tail.size(); ++k) {
        // Offsetting each link by `lag` from the one before makes the swing travel along the tail;
        // with a lag of 0 the links turn together.
        const float ph = phase + lag * static_cast<float>(k);
        keys.swing(
            tail[k], [=](float t) { return degrees * wave(t, n, ph); }, n);
    }
}

void MotionContext::swayExtras(int n) {
    for (int x : extras) {
        const float a = model.parts[static_cast<std::size_t>(x)].sway;
        if (a <= 0) continue;
        const float ph = 0.08f * static_cast<float>(model.parts[static_cast<std::size_t>(x)].slot);
        keys.swing(
            x, [=](float t) { return a * wave(t, n, ph); }, n);
    }
}

// The swing peaks at 14 degrees at `at` and is back to 0 at 0.06 of the loop away, so 0.03 away
// gives 7.
void MotionContext::twitchEars(float at) {
    for (int e : ears)
        keys.swing(
            e,
            [at](float t) {
                const float d = std::fabs(t - at);
                return d < 0.06f ? 14 * (1 - d / 0.06f) : 0.0f;
            },
            6);
}

std::shared_ptr<pl::AnimationClip> makeMotionClip(const CreatureBlueprint& model,
                                                  const MotionRequest& request) {
    auto clip = std::make_shared<pl::AnimationClip>();
    clip->name = request.name;
    // Zero, negative, infinite and NaN lengths fall back to the motion's default. The speed isn't
    // applied here: the clip keeps its length at speed 1, and ctx.seconds is the one divided by
    // speed.
    clip->length = request.length > 0 && std::isfinite(request.length)
                       ? request.length
                       : defaultMotionLength(request.motion);
    MotionKeys keys(model, *clip);
    MotionContext ctx(model, keys, request);
    const MotionInfo* info = motionInfo(request.motion);
    (info ? info->loop : restLoop)(ctx);
    return clip;
}

}  // namespace pellora::gen
