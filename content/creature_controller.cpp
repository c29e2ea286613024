#include "content/creature_controller.h"

#include "game/PlayAudioClip.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_clip.h"

namespace pellora {

namespace {

constexpr float kSilentSeconds = 0.1f;

pl::AudioClipPtr soundOf(const CreatureEntry& c, const std::string& name,
                         const CreatureAssets& assets) {
    // Calling an empty std::function throws, so it is tested first; a null result also ends in the
    // silent clip.
    pl::AudioClipPtr clip = assets.sound ? assets.sound(c, name) : nullptr;
    return clip ? clip : silentSound(c, name);
}

std::shared_ptr<PlayAudioClip> audioBehaviour(const CreatureEntry& c, const CreatureStateAudio& a,
                                              const CreatureAssets& assets) {
    auto b = std::make_shared<PlayAudioClip>();
    for (const std::string& name : a.clips)
        b->clips.push_back(soundOf(c, name, assets));
    b->frame = a.frame;
    // One flag per clip, sized from `clips`, so this must follow the loop that fills them.
    b->caldi.assign(b->clips.size(), false);
    b->pitchmin = a.pitchmin;
    b->pitchmax = a.pitchmax;
    b->stateSpeed = a.stateSpeed;
    return b;
}

}  // namespace

std::shared_ptr<const pl::AnimationClip> silentMotion(const CreatureEntry& creature,
                                                      const CreatureState& state) {
    auto clip = std::make_shared<pl::AnimationClip>();
    clip->name = creature.name + "/" + state.name;
    clip->length = state.length;
    for (const CreatureEvent& e : state.events)
        clip->events.push_back({e.time, e.function, e.intParameter});
    clip->finish();
    return clip;
}

pl::AudioClipPtr silentSound(const CreatureEntry& creature, const std::string& sound) {
    constexpr int kRate = 22050;
    // 0.1 s at a rate of 22050 gives 2205 samples, which the vector sets to zero.
    return pl::AudioClip::fromSamples(
        creature.name + "/" + sound,
        std::vector<float>(static_cast<std::size_t>(kSilentSeconds * kRate)), 1, kRate);
}

std::shared_ptr<const pl::AnimatorController> buildCreatureController(
    const CreatureEntry& creature, const CreatureAssets& assets) {
    auto ctrl = std::make_shared<pl::AnimatorController>();
    for (const CreatureParameter& p : creature.animator.parameters)
        ctrl->addBool(p.name, p.defaultValue);
    for (const CreatureState& s : creature.animator.states) {
        std::shared_ptr<const pl::AnimationClip> motion =
            assets.motion ? assets.motion(creature, s) : nullptr;
        pl::AnimatorState& st =
            ctrl->addState(s.name, motion ? motion : silentMotion(creature, s), s.speed, s.loop);
        if (s.audio) st.behaviours.push_back(audioBehaviour(creature, *s.audio, assets));
    }
    // parseCatalogue refuses an entry without states, so state 0 exists for the entries it
    // returns.
    ctrl->defaultState = 0;
    const auto& states = creature.animator.states;
    // From any state to S: S's parameter set and none of an earlier state's.
    for (std::size_t i = 1; i < states.size(); ++i) {
        if (states[i].parameter.empty()) continue;
        pl::AnimatorTransition& t = ctrl->addTransition("", states[i].name);
        t.conditions.push_back({states[i].parameter, pl::ConditionMode::If, 0});
        // With states idle, walk and eat on parameters of the same names, eat requires eat set and
        // walk clear; idle is left out because j starts at 1. An earlier state with the same
        // parameter is skipped, since set and clear at once could never hold.
        for (std::size_t j = 1; j < i; ++j)
            if (!states[j].parameter.empty() && states[j].parameter != states[i].parameter)
                t.conditions.push_back({states[j].parameter, pl::ConditionMode::IfNot, 0});
    }
    // Back to the default state once S's parameter is cleared.
    for (std::size_t i = 1; i < states.size(); ++i) {
        if (states[i].parameter.empty()) continue;
        pl::AnimatorTransition& t = ctrl->addTransition(states[i].name, states[0].name);
        t.conditions.push_back({states[i].parameter, pl::ConditionMode::IfNot, 0});
    }
    return ctrl;
}

std::vector<pl::AudioClipPtr> creatureSounds(const CreatureEntry& creature,
                                             const CreatureAssets& assets) {
    std::vector<pl::AudioClipPtr> out;
    // A sound that is not found is replaced, not dropped, so position i still answers to the i-th
    // name.
    for (const std::string& name : creature.sound.clips)
        out.push_back(soundOf(creature, name, assets));
    return out;
}

}  // namespace pellora
