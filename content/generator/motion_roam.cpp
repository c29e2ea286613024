// The roaming loops: walking (legs in a gait matched to the roaming step, or a slither),
// swimming (tails, flukes, wings of rays, bells, arms) and flying (wing beats).

#include <algorithm>
#include <cmath>

#include "content/generator/motion_context.h"
#include "platform/math/scalar.h"

namespace pellora::gen {

namespace {

constexpr float kDeg = 57.29578f;

// Phase offset (in turns) of a leg in the creature's gait.
float gaitPhase(const MotionContext& m, const CreaturePart& leg, bool hop) {
    // Phases are subtracted from the cycle, so a larger one means later: in a hop the legs of slot
    // 0 land a tenth of a cycle after the others.
    if (hop) return leg.slot == 0 ? 0.1f : 0.0f;
    const int n = static_cast<int>(m.legs.size());
    // The arms step one after another, evenly spaced: five legs with slots 0 to 4 get 0, 0.2, 0.4,
    // 0.6 and 0.8.
    if (m.model.style == MotionStyle::Starfish)
        return static_cast<float>(leg.slot) / static_cast<float>(std::max(n, 1));
    // With one or two legs the side alone decides, half a cycle apart.
    if (n <= 2) return leg.side < 0 ? 0.0f : 0.5f;
    // Diagonal pairs (four legs) and alternating tripods (six, eight): neighbours opposite.
    return static_cast<float>((leg.slot + (leg.side > 0 ? 1 : 0)) % 2) * 0.5f;
}

// A slither or an eel's wave: each link turns a little after the one before it.
void bodyWave(MotionContext& m, int n, float degrees, float lag) {
    for (std::size_t k = 0; k < m.segments.size(); ++k) {
        // The first link is the body, which carries the others, so it swings at 60%.
        const float a = degrees * (k == 0 ? 0.6f : 1.0f);
        const float ph = lag * static_cast<float>(k);
        m.keys.swing(
            m.segments[k], [=](float t) { return a * wave(t, n, ph); }, n);
    }
    // The head looks ahead through the wave.
    m.keys.turn(
        m.head,
        [=](float t) { return pl::Quat::angleAxis(-degrees * 0.5f * wave(t, n), pl::Vec3::up()); },
        n);
    // The tail fins carry on the wave as if they were one more link: after five links with a lag
    // of 0.16 they trail by 0.8 of a turn.
    const float tailPhase = lag * static_cast<float>(m.segments.size());
    for (int f : m.tailFins)
        m.keys.swing(
            f, [=](float t) { return degrees * wave(t, n, tailPhase); }, n);
}

void paddleFins(MotionContext& m, int n, float degrees, float phase = 0) {
    for (int f : m.fins) {
        const CreaturePart& p = m.keys.part(f);
        const float a =
            p.side != 0 ? degrees : degrees * 0.35f;  // dorsal and anal fins ripple less
        // Each slot trails the one before by 0.15 of a turn, so the stroke runs along the row of
        // fins.
        m.keys.swing(
            f, [=](float t) { return a * wave(t, n, phase + 0.15f * static_cast<float>(p.slot)); },
            n);
    }
}

void pulseTentacles(MotionContext& m, int n, float degrees) {
    for (const std::vector<int>& chain : m.tentacles)
        for (std::size_t k = 0; k < chain.size(); ++k) {
            const float lag = 0.1f * static_cast<float>(k);
            const float a = degrees * (k == 0 ? 1.0f : 0.6f);
            // squeeze runs from 0 to 1; taking off 0.4 makes the links swing both ways, from -0.4
            // to 0.6 of the angle. Links past the root swing less and later, so the pulse travels
            // outward.
            m.keys.swing(
                chain[k],
                [=](float t) { return a * (squeeze(static_cast<float>(n) * t - lag) - 0.4f); }, n);
        }
}

void flapWings(MotionContext& m, int n, float degrees, float open) {
    for (int w : m.wings) {
        // The wings beat around a held opening: spread scaled by `open` is the middle of the
        // stroke, and `degrees` goes either side of it. Later slots lag by a tenth of a turn.
        const float spread = m.keys.part(w).spread * open;
        const float lag = m.keys.part(w).slot * 0.1f;
        m.keys.swing(
            w, [=](float t) { return spread + degrees * wave(t, n, lag); }, n);
    }
}

}  // namespace

// Snakes and eels slither and legless models use the swimming loop. For the rest, the stride is
// worked out first, then each leg is keyed, and the body's height is derived from the same leg
// angles, so the leg and body formulas must change together.
void walkLoop(MotionContext& m) {
    const MotionStyle s = m.model.style;
    if (s == MotionStyle::Snake || s == MotionStyle::Eel) {
        bodyWave(m, m.beats(1.0f), 22, 0.16f);
        return;
    }
    if (m.legs.empty()) {
        swimLoop(m);
        return;
    }
    const bool hop = m.model.hops;
    // The gait: stance for `duty` of each cycle, the foot drawn back at the body's speed; then
    // lifted and brought forward. Enough cycles per loop keep the swing within ~34 degrees.
    const float v = roamSpeed(m.request.step);
    // The share of a cycle a foot stays planted. Above half, as with six legs or more, the two
    // alternating groups overlap on the ground; below half, a hopper has time in the air.
    const float duty = hop ? 0.45f : m.legs.size() >= 6 ? 0.55f : 0.5f;
    // The floor of 0.05 keeps the divisions below away from zero for very short legs.
    const float reach = std::max(m.meanLegReach(), 0.05f);
    // 1 marks legs that are many or swing about the vertical. They use the first leg's own reach
    // as the common length and give the body a small bob in place of the computed dip.
    const float bent = m.legs.size() >= 6 || !m.swingsUnder(m.legs[0]) ? 1.0f : 0.0f;
    const float reachAll = bent > 0 ? std::max(m.keys.part(m.legs[0]).reach, 0.05f) : reach;
    int cycles = 1;
    float sinA = 0.34f;  // a stroll in place when the state does not roam
    if (v > 1e-3f) {
        // While planted, a foot sweeps twice reach times the sine of the swing angle, and the body
        // covers speed times stance time, so equating them gives the sine. With speed 1, duty 0.5,
        // 2 seconds and reach 0.5, one cycle needs a sine of 1.0, too much; two cycles need 0.5, a
        // 30 degree swing, and the search stops.
        for (cycles = 1; cycles < 4; ++cycles)
            if (v * duty * m.seconds / (2.0f * static_cast<float>(cycles) * reachAll) <=
                std::sin(34.0f / kDeg))
                break;
        // At four cycles the search ends even if the swing is still wide, and the angle is then
        // held to 50 degrees.
        sinA = std::min(v * duty * m.seconds / (2.0f * static_cast<float>(cycles) * reachAll),
                        std::sin(50.0f / kDeg));
    }
    const int n = cycles;
    // Added to the leg, body, head and arm phases alike, so the whole gait shifts together and
    // stays in step.
    const float touchdown = m.request.touchdown;
    auto legAngle = [=](float u, float sa) {
        u = frac(u);
        // In stance the sine of the angle, not the angle, falls evenly from sa to -sa, so the foot
        // moves back at constant speed. With sa 0.5 the leg goes from 30 through 0 to -30 degrees.
        if (u < duty) return std::asin(std::clamp(sa * (1 - 2 * u / duty), -1.0f, 1.0f)) * kDeg;
        const float w = (u - duty) / (1 - duty);
        // The return starts at -sa and ends at sa, joining the stance at both ends. The clamps
        // keep rounding from pushing asin out of its range.
        return std::asin(std::clamp(-sa * std::cos(pl::kPi * w), -1.0f, 1.0f)) * kDeg;
    };
    // Kept in the same order as m.legs; the body's dip below looks phases up by leg index.
    std::vector<float> phases;
    for (int l : m.legs) {
        const CreaturePart& leg = m.keys.part(l);
        const float ph = gaitPhase(m, leg, hop) + touchdown;
        phases.push_back(ph);
        // A longer leg swings less so that all feet cover the same distance: with sinA 0.5 and a
        // common reach of 0.5, a leg of reach 1 gets 0.25, about 14 degrees. The limit of 0.9 is
        // about 64 degrees.
        const float sa = std::min(sinA * reachAll / std::max(leg.reach, 0.05f), 0.9f);
        m.keys.swing(
            l, [=](float t) { return legAngle(static_cast<float>(n) * t - ph, sa); }, n * 2);
        // The foot lifts while it swings forward.
        const float lift = std::min(leg.reach * 0.18f, m.height * 0.06f);
        m.keys.move(
            l,
            [=](float t) {
                // The same u as the leg's swing: the lift is zero while the foot is planted and a
                // half sine during the return, so it leaves and meets the ground without a step.
                const float u = frac(static_cast<float>(n) * t - ph);
                return pl::Vec3{
                    0, u >= duty ? lift * std::sin(pl::kPi * (u - duty) / (1 - duty)) : 0.0f, 0};
            },
            n * 2);
    }
    // The body dips as the planted legs lean, so planted feet stay on the ground; hoppers rise.
    const float h = m.height;
    std::vector<int> legs = m.legs;
    // Another list in leg order, read beside phases.
    std::vector<float> reaches;
    for (int l : legs)
        reaches.push_back(m.keys.part(l).reach);
    const bool under = bent == 0;
    m.keys.move(
        m.body,
        [=](float t) {
            if (hop) {
                // The rise uses the cycle without the legs' own offsets, so the body leaves the
                // ground together with the legs of phase 0.
                const float u = frac(static_cast<float>(n) * t - touchdown);
                return pl::Vec3{
                    0, u >= duty ? h * 0.18f * std::sin(pl::kPi * (u - duty) / (1 - duty)) : 0.0f,
                    0};
            }
            if (!under) return pl::Vec3{0, h * 0.01f * wave(t, 2 * n), 0};
            float dip = 0;
            int planted = 0;
            // A planted leg at angle a reaches down only reach times cos(a), so its hip must sink
            // by the rest: a reach of 1 at 30 degrees gives 0.134. The planted legs' dips are
            // averaged, and with none planted the body stays at its rest height.
            for (std::size_t i = 0; i < legs.size(); ++i) {
                const float u = frac(static_cast<float>(n) * t - phases[i]);
                if (u >= duty) continue;
                // The same limit and stance formula as the legs' swing, in radians; if they
                // differed, the feet would sink or float.
                const float sa = std::min(sinA * reachAll / std::max(reaches[i], 0.05f), 0.9f);
                const float a = std::asin(std::clamp(sa * (1 - 2 * u / duty), -1.0f, 1.0f));
                dip += reaches[i] * (1 - std::cos(a));
                ++planted;
            }
            return pl::Vec3{0, planted ? -dip / static_cast<float>(planted) : 0.0f, 0};
        },
        n * 2);
    // A waddle for upright walkers; a nod of the head with each step; the tail swings.
    if (m.model.upright)
        m.keys.turn(
            m.body,
            [=](float t) {
                return pl::Quat::angleAxis(6 * wave(t, n, touchdown), pl::Vec3::forward());
            },
            n);
    m.keys.swing(
        m.head, [=](float t) { return 4 * wave(t, 2 * n, touchdown); }, 2 * n);
    m.wagTail(n, 12);
    for (int a : m.arms) {
        // The arms swing opposite each other, once per gait cycle.
        const float ph = m.keys.part(a).side < 0 ? 0.5f : 0.0f;
        m.keys.swing(
            a, [=](float t) { return 18 * wave(t, n, ph + touchdown); }, n);
    }
    paddleFins(m, n, 8);
    m.swayExtras(n);
}

// Chooses the stroke by style; styles without one of their own fall to the paddling default.
// walkLoop and flyLoop also end here for models without legs or wings.
void swimLoop(MotionContext& m) {
    const float h = m.height;
    switch (m.model.style) {
        case MotionStyle::Fish: {
            const int n = m.beats(2.2f);
            for (int f : m.tailFins)
                m.keys.swing(
                    f, [=](float t) { return 28 * wave(t, n); }, n);
            // The body yaws slightly against the tail fins, and the head follows a quarter turn
            // later, so the sway runs through the fish and not as one stiff piece.
            m.keys.turn(
                m.body,
                [=](float t) { return pl::Quat::angleAxis(-6 * wave(t, n), pl::Vec3::up()); }, n);
            m.keys.move(m.body, [=](float t) { return pl::Vec3{0, h * 0.02f * wave(t, 1), 0}; });
            m.keys.turn(
                m.head,
                [=](float t) { return pl::Quat::angleAxis(3 * wave(t, n, 0.25f), pl::Vec3::up()); },
                n);
            paddleFins(m, n, 22, 0.25f);
            flapWings(m, n, 8, 1);
            m.swayExtras(n);
            break;
        }
        case MotionStyle::Eel:
            bodyWave(m, m.beats(1.6f), 16, 0.15f);
            break;
        case MotionStyle::Snake:
            bodyWave(m, m.beats(1.2f), 20, 0.16f);
            break;
        case MotionStyle::Whale: {
            const int n = m.beats(0.9f);
            // The tail links swing in unison, so their angles add up where one carries the next;
            // the flukes trail by 0.15 of a turn.
            for (int t0 : m.tail)
                m.keys.swing(
                    t0, [=](float t) { return 14 * wave(t, n); }, n);
            for (int f : m.tailFins)
                m.keys.swing(
                    f, [=](float t) { return 22 * wave(t, n, 0.15f); }, n);
            m.keys.turn(
                m.body,
                [=](float t) {
                    return pl::Quat::angleAxis(-3 * wave(t, n, 0.4f), pl::Vec3::right());
                },
                n);
            m.keys.move(
                m.body,
                [=](float t) {
                    return pl::Vec3{0, h * 0.03f * wave(t, n, 0.3f), 0};
                },
                n);
            paddleFins(m, n, 10, 0.3f);
            break;
        }
        case MotionStyle::Ray: {
            const int n = m.beats(1.0f);
            flapWings(m, n, 28, 1);
            m.wagTail(n, 10, 0.15f, 0.3f);
            // The rise and fall comes 0.3 of a turn behind the wing stroke that it answers.
            m.keys.move(
                m.body,
                [=](float t) {
                    return pl::Vec3{0, h * 0.12f * wave(t, n, 0.3f), 0};
                },
                n);
            break;
        }
        case MotionStyle::Jelly:
        case MotionStyle::Octopus: {
            const int n = m.beats(0.9f);
            const bool jelly = m.model.style == MotionStyle::Jelly;
            m.keys.resize(
                m.body,
                [=](float t) {
                    const float p = squeeze(static_cast<float>(n) * t);
                    // At full squeeze the bell is 0.87 as wide and 1.1 as tall.
                    return pl::Vec3{1 - 0.13f * p, 1 + 0.1f * p, 1 - 0.13f * p};
                },
                n * 2);
            m.keys.move(
                m.body,
                [=](float t) {
                    // The body is highest 0.6 into each pulse, after the squeeze has peaked at
                    // 0.3, so the push seems to carry it up.
                    return pl::Vec3{0, h * 0.06f * wave(t, n, 0.35f), 0};
                },
                n);
            pulseTentacles(m, n, jelly ? 14 : 26);
            for (int l : m.legs)
                m.keys.swing(
                    l, [=](float t) { return 25 * (squeeze(static_cast<float>(n) * t) - 0.4f); },
                    n * 2);
            paddleFins(m, 2 * n, 18);
            break;
        }
        case MotionStyle::Seahorse: {
            // Only the fins use this fast count; the body bobs and tilts once a loop, so its
            // curves need few keys.
            const int n = m.beats(6.0f);
            paddleFins(m, n, 35);
            m.keys.move(m.body, [=](float t) { return pl::Vec3{0, h * 0.04f * wave(t, 1), 0}; });
            m.keys.turn(m.body, [=](float t) {
                return pl::Quat::angleAxis(5 * wave(t, 1, 0.2f), pl::Vec3::right());
            });
            m.wagTail(1, 6, 0.2f);
            break;
        }
        case MotionStyle::Turtle: {
            const int n = m.beats(0.8f);
            for (int f : m.fins) {
                const CreaturePart& p = m.keys.part(f);
                const bool front = p.slot == 0;
                const float side = static_cast<float>(p.side);
                const pl::Vec3 hinge = p.hinge;
                m.keys.turn(
                    f,
                    [=](float t) {
                        // Lift follows a sine and sweep a cosine, a quarter turn apart, so the
                        // flipper circles and does not just flap. Front flippers do most of the
                        // work; the others lift half a turn opposite and much less.
                        const float lift = (front ? 32.0f : 12.0f) * wave(t, n, front ? 0 : 0.5f);
                        const float sweep = (front ? 22.0f : 8.0f) *
                                            std::cos(kTau * (static_cast<float>(n) * t)) * side;
                        // The lift about the flipper's own hinge comes first, then the sweep about
                        // the vertical. `side` mirrors the sweep between left and right.
                        return pl::Quat::angleAxis(sweep, pl::Vec3::up()) *
                               pl::Quat::angleAxis(lift, hinge);
                    },
                    n);
            }
            for (int l : m.legs) {
                const float ph = m.keys.part(l).side < 0 ? 0.5f : 0.0f;
                m.keys.swing(
                    l, [=](float t) { return 20 * wave(t, n, ph); }, n);
            }
            m.keys.move(
                m.body,
                [=](float t) {
                    return pl::Vec3{0, h * 0.04f * wave(t, n, 0.25f), 0};
                },
                n);
            m.keys.swing(
                m.head, [=](float t) { return 4 * wave(t, n, 0.25f); }, n);
            break;
        }
        default: {
            // A land animal paddles: legs churn, the head held up, the body bobbing.
            const int n = m.beats(2.0f);
            for (int l : m.legs) {
                const CreaturePart& leg = m.keys.part(l);
                // Diagonal legs churn together, half a turn from the other pair.
                const float ph = static_cast<float>((leg.slot + (leg.side > 0 ? 1 : 0)) % 2) * 0.5f;
                m.keys.swing(
                    l, [=](float t) { return 28 * wave(t, n, ph); }, n);
            }
            m.keys.move(
                m.body,
                [=](float t) {
                    // Two bobs to each leg cycle, one for each diagonal pair's stroke.
                    return pl::Vec3{0, h * 0.03f * wave(t, 2 * n), 0};
                },
                2 * n);
            m.keys.swing(m.head, [](float) { return -10.0f; });
            flapWings(m, n, 20, 0.6f);
            m.wagTail(n, 15);
            break;
        }
    }
}

// Models without wings swim instead. The rest beat in one of three ways: insects fast and wide,
// swimmers with wings quick and shallow, others slower with a 42 degree stroke.
void flyLoop(MotionContext& m) {
    if (m.wings.empty()) {
        swimLoop(m);
        return;
    }
    const bool insect = m.model.style == MotionStyle::Insect;
    const bool fishWings = isAquatic(m.model.style);
    const int n = m.beats(insect ? 14.0f : fishWings ? 6.0f : 3.75f);
    flapWings(m, n, insect ? 55 : fishWings ? 8 : 42, 1);
    // Legs trail behind; the body rises as the wings come down.
    for (int l : m.legs)
        m.keys.swing(l, [insect](float) { return insect ? -20.0f : -55.0f; });
    const float bob = (fishWings ? 0.02f : insect ? 0.015f : 0.05f) * m.height;
    m.keys.move(
        m.body,
        [=](float t) {
            // The minus sign sets the body against the wings: it is lowest when they are at the
            // top of the stroke and highest when they are at the bottom.
            return pl::Vec3{0, -bob * wave(t, n), 0};
        },
        n);
    // A constant slight tilt, nose up, held through the loop.
    m.keys.turn(m.body, [](float) { return pl::Quat::angleAxis(-4, pl::Vec3::right()); });
    // For swimmers the tail fins keep a full 28 degree stroke, while for others they only quiver
    // by 6.
    for (int f : m.tailFins)
        m.keys.swing(
            f, [=](float t) { return (fishWings ? 28.0f : 6.0f) * wave(t, n, 0.2f); }, n);
    m.wagTail(n, 5, 0.1f, 0.2f);
    for (int a : m.arms)
        m.keys.swing(a, [](float) { return -20.0f; });
    m.swayExtras(1);
}

}  // namespace pellora::gen
