// The loops that stay in place: resting, eating, playing, jumping, sleeping, dancing, rolling,
// spinning and looking around.

#include <algorithm>
#include <cmath>

#include "content/generator/motion_context.h"

namespace pellora::gen {

namespace {

// Gentle movement of whatever paddles or trails while the creature otherwise keeps still.
void idleWaters(MotionContext& m, int n, float scale) {
    for (int f : m.fins) {
        // Fins with a side swing 16 degrees and those on the midline 6, before scaling.
        const float a = (m.keys.part(f).side != 0 ? 16.0f : 6.0f) * scale;
        m.keys.swing(
            f, [=](float t) { return a * wave(t, n, 0.25f); }, n);
    }
    for (int f : m.tailFins)
        m.keys.swing(
            f, [=](float t) { return 9 * scale * wave(t, n); }, n);
    for (const std::vector<int>& chain : m.tentacles)
        for (std::size_t k = 0; k < chain.size(); ++k) {
            // Each link trails the one before it by 0.12 of a turn, and the root's side shifts the
            // whole chain so that the two sides do not move in unison. Tentacles make one wave a
            // loop whatever n is.
            const float ph = 0.12f * static_cast<float>(k) +
                             0.07f * static_cast<float>(m.keys.part(chain[0]).side);
            m.keys.swing(chain[k], [=](float t) { return 8 * scale * wave(t, 1, ph); });
        }
}

// The head (and neck) bowed by `degrees(t)` and turned by `yaw(t)`.
template <class P, class Y>
void headPose(MotionContext& m, P pitch, Y yaw, int beats) {
    const int head = m.head, neck = m.neck;
    if (head >= 0) {
        const pl::Vec3 hinge = m.keys.part(head).hinge;
        // With a neck the pose is split 0.45 to the head and 0.55 to the neck, which add up to the
        // full angle: a 70 degree bow becomes 31.5 and 38.5. Without a neck the head takes it all.
        const float share = neck >= 0 ? 0.45f : 1.0f;
        m.keys.turn(
            head,
            [=](float t) {
                // The product applies the pitch about the hinge first and the yaw about the
                // vertical second, so a bowed head still turns level.
                return pl::Quat::angleAxis(yaw(t) * share, pl::Vec3::up()) *
                       pl::Quat::angleAxis(pitch(t) * share, hinge);
            },
            beats);
    }
    if (neck >= 0) {
        const pl::Vec3 hinge = m.keys.part(neck).hinge;
        m.keys.turn(
            neck,
            [=](float t) {
                return pl::Quat::angleAxis(yaw(t) * 0.55f, pl::Vec3::up()) *
                       pl::Quat::angleAxis(pitch(t) * 0.55f, hinge);
            },
            beats);
    }
}

float legFold(const MotionContext& m, int leg, float degrees) {
    const CreaturePart& p = m.keys.part(leg);
    // A leg that swings about the vertical has no fold, so callers leave it at its rest angle.
    if (!m.swingsUnder(leg)) return 0;
    // The highest slot marks the hind row. With slots 0 and 1 and 35 degrees, row 0 gets 35 and
    // row 1 gets -35; with slot 0 alone the last > 0 test keeps the fold positive.
    int last = 0;
    for (int l : m.legs)
        last = std::max(last, m.keys.part(l).slot);
    // Front legs fold forward, hind legs back (bipeds sit with theirs forward).
    return (p.slot == last && last > 0) ? -degrees : degrees;
}

}  // namespace

// Sets the small movements common to resting creatures first, then adds floating for swimmers and
// extra touches by style. A style block that keys a channel already written here replaces that
// curve, so the order matters.
void restLoop(MotionContext& m) {
    const MotionStyle s = m.model.style;
    m.breathe(2, 0.025f);
    m.blink(0.62f);
    m.twitchEars(0.3f);
    headPose(
        m, [](float t) { return 3 * wave(t, 1, 0.1f); }, [](float t) { return 10 * wave(t, 1); },
        1);
    m.wagTail(1, isAquatic(s) ? 5 : 10);
    m.swayExtras(1);
    if (isAquatic(s) || s == MotionStyle::Turtle) {
        const float h = m.height;
        // The float is a slow rise and fall of 2.5% of the height, once a loop.
        m.keys.move(m.body, [=](float t) { return pl::Vec3{0, h * 0.025f * wave(t, 1), 0}; });
        idleWaters(m, s == MotionStyle::Seahorse ? 8 : 2, 1);
        // The links start at 1 because segments[0] is the body, which is left out of this wave.
        if (s == MotionStyle::Eel || s == MotionStyle::Snake)
            for (std::size_t k = 1; k < m.segments.size(); ++k) {
                const float ph = 0.12f * static_cast<float>(k);
                m.keys.swing(m.segments[k], [=](float t) { return 6 * wave(t, 1, ph); });
            }
        if (s == MotionStyle::Jelly)
            m.keys.resize(
                m.body,
                [](float t) {
                    // The squeeze peaks at 0.3 of the loop, where the bell is 0.94 as wide and
                    // 1.05 as tall, and is back to its rest size at both ends.
                    const float p = squeeze(t);
                    return pl::Vec3{1 - 0.06f * p, 1 + 0.05f * p, 1 - 0.06f * p};
                },
                2);
        if (s == MotionStyle::Ray)
            for (int w : m.wings)
                m.keys.swing(w, [](float t) { return 8 * wave(t, 1); });
    }
    if (s == MotionStyle::Snake)
        for (int x : m.extras)
            if (m.keys.part(x).name == "Tongue")
                m.keys.resize(
                    x,
                    [](float t) {
                        // The tongue stays at a fifth of its length except for one flick, fully
                        // out from 0.36 to 0.42. The ramps last only 0.06 of the loop, so six
                        // beats (48 steps) are asked for; the minimum of 16 steps would space keys
                        // wider than a ramp.
                        return pl::Vec3{1, 1, 0.2f + 0.8f * envelope(t, 0.3f, 0.36f, 0.42f, 0.48f)};
                    },
                    6);
}

// Picks one of three ways to eat: swimmers dip and bite, birds peck, the rest lower the head and
// chew. The first two return early, so the arm, ear and extras movements at the end belong to the
// last.
void eatLoop(MotionContext& m) {
    const MotionStyle s = m.model.style;
    const float len = m.length, h = m.height;
    m.blink(0.85f);
    if (isAquatic(s)) {
        // A dip toward the food and a few quick bites.
        m.keys.turn(m.body, [](float t) {
            return pl::Quat::angleAxis(12 * envelope(t, 0, 0.2f, 0.75f, 1), pl::Vec3::right());
        });
        m.keys.move(
            m.body,
            [=](float t) {
                // The body sinks 5% of the height while it surges back and forth four times along
                // its length.
                return pl::Vec3{0, -h * 0.05f * envelope(t, 0, 0.2f, 0.75f, 1),
                                len * 0.04f * wave(t, 4)};
            },
            4);
        // The absolute value turns four waves into eight nods, all to the same side, which is why
        // eight beats are requested.
        headPose(
            m, [](float t) { return 6 * std::fabs(wave(t, 4)); }, [](float) { return 0.0f; }, 8);
        idleWaters(m, 4, 1.3f);
        // This must follow idleWaters, which has just keyed the same tentacle links: the later
        // swing replaces the earlier one, and in the other order the curl would be lost.
        for (const std::vector<int>& chain : m.tentacles)
            for (int link : chain)
                m.keys.swing(link, [](float t) { return -18 * envelope(t, 0, 0.3f, 0.7f, 1); });
        m.wagTail(2, 8);
        return;
    }
    if (s == MotionStyle::Bird) {
        // Two pecks at the ground.
        auto peck = [](float t) {
            // The two pecks do not overlap (the first ends at 0.4, the second starts at 0.5), so
            // their sum stays within 0 to 1 and the bow never passes 55 degrees.
            return 55 *
                   (envelope(t, 0.1f, 0.22f, 0.28f, 0.4f) + envelope(t, 0.5f, 0.62f, 0.68f, 0.8f));
        };
        headPose(
            m, peck, [](float) { return 0.0f; }, 4);
        m.keys.turn(
            m.body,
            [](float t) {
                // The body tips with the same envelopes as the head, so the two must be retimed
                // together.
                return pl::Quat::angleAxis(10 * (envelope(t, 0.1f, 0.22f, 0.28f, 0.4f) +
                                                 envelope(t, 0.5f, 0.62f, 0.68f, 0.8f)),
                                           pl::Vec3::right());
            },
            4);
        m.wagTail(2, 10);
        return;
    }
    // Head down to the food, chewing, then up again.
    const bool neck = m.neck >= 0;
    headPose(
        m,
        [neck](float t) {
            // The chewing has its own envelope inside the bow's: it starts at 0.2, when the head
            // is fully down, and ends at 0.8, when the head begins to rise.
            return (neck ? 70.0f : 35.0f) * envelope(t, 0, 0.2f, 0.8f, 1) +
                   5 * wave(t, 5) * envelope(t, 0.2f, 0.3f, 0.7f, 0.8f);
        },
        [](float) { return 0.0f; }, 5);
    // Without a neck the head bows only 35 degrees, and the body tips 6 degrees to help it down.
    if (!neck)
        m.keys.turn(m.body, [](float t) {
            return pl::Quat::angleAxis(6 * envelope(t, 0, 0.2f, 0.8f, 1), pl::Vec3::right());
        });
    for (int a : m.arms) {
        // Half a turn of phase puts the two sides opposite: one arm is at 50 degrees while the
        // other is at 10.
        const float ph = m.keys.part(a).side < 0 ? 0.5f : 0.0f;
        m.keys.swing(
            a, [=](float t) { return 30 + 20 * wave(t, 3, ph); }, 3);
    }
    m.wagTail(2, 14);
    m.twitchEars(0.5f);
    m.swayExtras(2);
}

void playLoop(MotionContext& m) {
    const float h = m.height;
    m.keys.move(
        m.body,
        [=](float t) {
            // The absolute value makes four hops out of two waves. Each touches the rest height at
            // a quarter of the loop, a sharp corner that the doubled beat count helps to catch.
            return pl::Vec3{0, h * 0.12f * std::fabs(wave(t, 2)), 0};
        },
        4);
    m.keys.turn(
        m.body, [](float t) { return pl::Quat::angleAxis(10 * wave(t, 2), pl::Vec3::forward()); },
        2);
    headPose(
        m, [](float t) { return -6 * wave(t, 2); }, [](float t) { return 15 * wave(t, 1); }, 2);
    m.wagTail(4, 35, 0.08f);
    for (int w : m.wings) {
        // The wings flap 25 degrees either side of half their spread.
        const float spread = m.keys.part(w).spread * 0.5f;
        m.keys.swing(
            w, [=](float t) { return spread + 25 * wave(t, 4); }, 4);
    }
    idleWaters(m, 4, 1.5f);
    m.blink(0.5f);
}

void jumpLoop(MotionContext& m) {
    const MotionStyle s = m.model.style;
    const bool leaper = s == MotionStyle::Whale || isAquatic(s);
    // Leapers rise 1.1 times their height, others 0.55 times.
    const float h = m.height * (leaper ? 1.1f : 0.55f);
    const float crouch = m.height * 0.08f;
    // Crouch, leap, land, settle: airborne from 0.2 to 0.75 of the loop.
    auto air = [](float t) {
        // Half a sine: zero at 0.2 and 0.75, highest at 0.475. The height, and the wing flaps
        // below, are scaled by it.
        return t > 0.2f && t < 0.75f ? std::sin(3.1415927f * (t - 0.2f) / 0.55f) : 0.0f;
    };
    m.keys.move(
        m.body,
        [=](float t) {
            // Two dips of 8% of the height: a crouch that is released by 0.22, just as the body
            // takes off, and a landing that begins at 0.73, just before it touches down.
            const float down = crouch * (envelope(t, 0.02f, 0.15f, 0.17f, 0.22f) +
                                         envelope(t, 0.73f, 0.8f, 0.82f, 0.95f));
            return pl::Vec3{0, h * air(t) - down, 0};
        },
        4);
    if (leaper) {
        // Nose up out of the water, over the top, nose down back in.
        m.keys.turn(
            m.body,
            [=](float t) {
                // Twice cosine times sine is the sine of the double angle, so the pitch runs from
                // 0 to -35 near 0.31, through 0 at 0.475 (the top of the leap), to 35 near 0.64
                // and back to 0. It meets the level pose at both limits without a step.
                const float a = t > 0.15f && t < 0.8f
                                    ? -35 * std::cos(3.1415927f * (t - 0.15f) / 0.65f) *
                                          std::sin(3.1415927f * (t - 0.15f) / 0.65f) * 2
                                    : 0.0f;
                return pl::Quat::angleAxis(a, pl::Vec3::right());
            },
            4);
        m.wagTail(3, 18);
        for (int f : m.tailFins)
            m.keys.swing(
                f, [](float t) { return 25 * wave(t, 3); }, 3);
    } else {
        for (int l : m.legs) {
            // The fold opens and closes inside the airborne span, so the legs are at rest for the
            // crouch and the landing.
            const float fold = legFold(m, l, 35);
            m.keys.swing(
                l, [=](float t) { return fold * envelope(t, 0.2f, 0.3f, 0.6f, 0.75f); }, 2);
        }
        m.wagTail(2, 20);
        headPose(
            m, [](float t) { return -12 * envelope(t, 0.15f, 0.3f, 0.6f, 0.8f); },
            [](float) { return 0.0f; }, 2);
    }
    for (int w : m.wings) {
        const float spread = m.keys.part(w).spread;
        m.keys.swing(
            w,
            [=](float t) {
                // The wings open from 0.15, before takeoff, while the flapping is multiplied by
                // air and so fades to nothing on the ground.
                return spread * envelope(t, 0.15f, 0.3f, 0.65f, 0.8f) + 20 * wave(t, 4) * air(t);
            },
            4);
    }
    for (int a : m.arms)
        m.keys.swing(
            a, [](float t) { return 60 * envelope(t, 0.15f, 0.3f, 0.6f, 0.8f); }, 2);
}

void sleepLoop(MotionContext& m) {
    const MotionStyle s = m.model.style;
    m.eyesShut();
    m.breathe(1, 0.035f);
    if (isAquatic(s)) {
        const float h = m.height;
        m.keys.move(m.body, [=](float t) {
            // Swimmers hang 8% of the height below rest and drift 1% around that; they need no
            // lying pose and return here.
            return pl::Vec3{0, -h * 0.08f + h * 0.01f * wave(t, 1), 0};
        });
        idleWaters(m, 1, 0.5f);
        return;
    }
    // Lie down: legs folded under, the body lowered, the head resting, the tail curled round.
    const float drop = m.meanLegReach() * 0.8f;
    // The drop is 80% of the mean leg reach. With a reach of 1 the body lies 0.8 lower and moves
    // 0.008 up and down. The legs' fold below has to go with it, or they would reach through the
    // ground.
    m.keys.move(m.body, [=](float t) { return pl::Vec3{0, -drop + drop * 0.01f * wave(t, 1), 0}; });
    for (int l : m.legs) {
        const float fold = legFold(m, l, 75);
        m.keys.swing(l, [=](float) { return fold; });
    }
    headPose(
        m, [](float t) { return 14 + 2 * wave(t, 1); }, [](float) { return 12.0f; }, 1);
    // Every link bends by the same angle. Where links hang from one another the bends add up:
    // three links come to about 84 degrees, which curls the tail.
    for (std::size_t k = 0; k < m.tail.size(); ++k)
        m.keys.swing(m.tail[k], [](float t) { return 28 + 3 * wave(t, 1); });
    for (int w : m.wings)
        m.keys.swing(w, [](float) { return 0.0f; });
    for (int a : m.arms)
        m.keys.swing(a, [](float) { return 35.0f; });
}

void danceLoop(MotionContext& m) {
    const MotionStyle s = m.model.style;
    const float h = m.height;
    m.keys.move(
        m.body,
        [=](float t) {
            return pl::Vec3{0, h * 0.05f * std::fabs(wave(t, 2)), 0};
        },
        4);
    if (s == MotionStyle::Jelly || s == MotionStyle::Octopus) {
        // The turn is steady, 32 steps of 11.25 degrees. The closing key repeats the first, which
        // is the same pose as a full 360.
        m.keys.turn(
            m.body, [](float t) { return pl::Quat::angleAxis(360 * t, pl::Vec3::up()); }, 4);
        for (const std::vector<int>& chain : m.tentacles)
            for (std::size_t k = 0; k < chain.size(); ++k) {
                const float ph = 0.1f * static_cast<float>(k);
                m.keys.swing(
                    chain[k], [=](float t) { return 22 * wave(t, 4, ph); }, 4);
            }
        for (int l : m.legs) {
            // An eighth of a turn per slot sends the swing round the legs as a ripple; eight slots
            // would span one whole wave.
            const float ph = 0.125f * static_cast<float>(m.keys.part(l).slot);
            m.keys.swing(
                l, [=](float t) { return 25 * wave(t, 2, ph); }, 2);
        }
        return;
    }
    m.keys.turn(
        m.body,
        [](float t) {
            // The yaw is applied first and the lean second, so the lean keeps to the body's
            // unturned forward axis. The body leans twice for each turn left and right.
            return pl::Quat::angleAxis(12 * wave(t, 2), pl::Vec3::forward()) *
                   pl::Quat::angleAxis(10 * wave(t, 1), pl::Vec3::up());
        },
        2);
    headPose(
        m, [](float t) { return 6 * wave(t, 4); }, [](float t) { return -10 * wave(t, 2); }, 4);
    for (int l : m.legs) {
        const CreaturePart& leg = m.keys.part(l);
        // Slot plus side, odd or even, pairs the legs diagonally: front of one side with hind of
        // the other, half a turn from the remaining pair.
        const float ph = static_cast<float>((leg.slot + (leg.side > 0 ? 1 : 0)) % 2) * 0.5f;
        // Only the positive half of the wave is kept, so a leg steps out and then rests while the
        // opposite ones move.
        m.keys.swing(
            l, [=](float t) { return 14 * std::max(0.0f, wave(t, 2, ph)); }, 2);
    }
    for (int a : m.arms) {
        const float ph = m.keys.part(a).side < 0 ? 0.5f : 0.0f;
        m.keys.swing(
            a, [=](float t) { return 70 + 35 * wave(t, 2, ph); }, 2);
    }
    for (int w : m.wings) {
        const float spread = m.keys.part(w).spread * 0.6f;
        m.keys.swing(
            w, [=](float t) { return spread + 30 * wave(t, 2); }, 2);
    }
    for (int f : m.fins) {
        const float a = m.keys.part(f).side != 0 ? 30.0f : 10.0f;
        m.keys.swing(
            f, [=](float t) { return a * wave(t, 2); }, 2);
    }
    m.wagTail(2, 25);
    m.blink(0.25f);
}

void rollLoop(MotionContext& m) {
    const MotionStyle s = m.model.style;
    // Over onto the back and round once, the body brought down to roll on the ground.
    const CreaturePart& b = m.keys.part(m.body);
    // A body without a mesh gets a radius of 0.3 of the model's height.
    const float radius =
        b.mesh ? std::max(b.mesh->bounds().extents.x, b.mesh->bounds().extents.y) : m.height * 0.3f;
    // The body comes down until its radius meets the ground: a pivot at 1.0 with radius 0.4 drops
    // 0.6. A body already lower than its radius is not raised, and swimmers roll where they are.
    const float drop = isAquatic(s) ? 0.0f : std::max(b.pivot.y - radius, 0.0f);
    m.keys.turn(
        m.body,
        [](float t) {
            // smooth01 clamps its input, so the body is still for the first and last tenth and
            // upside down at 0.5. The middle is the fastest, about 28 degrees between keys at
            // three beats; fewer beats would widen that.
            return pl::Quat::angleAxis(360 * smooth01((t - 0.1f) / 0.8f), pl::Vec3::forward());
        },
        3);
    m.keys.move(
        m.body,
        [=](float t) {
            // The body is fully down at 0.15, when the roll has turned only about 4 degrees, and
            // rises after 0.85, when it is almost round again.
            return pl::Vec3{0, -drop * envelope(t, 0.02f, 0.15f, 0.85f, 0.98f), 0};
        },
        2);
    for (int l : m.legs) {
        const float fold = legFold(m, l, 50);
        m.keys.swing(
            l, [=](float t) { return fold * envelope(t, 0.05f, 0.15f, 0.85f, 0.95f); }, 2);
    }
    for (int a : m.arms)
        m.keys.swing(
            a, [](float t) { return 50 * envelope(t, 0.05f, 0.15f, 0.85f, 0.95f); }, 2);
    m.wagTail(2, 20);
    idleWaters(m, 3, 1);
}

void spinLoop(MotionContext& m) {
    const float h = m.height;
    m.keys.turn(
        m.body,
        [](float t) {
            // The spin eases in after 0.05 and out by 0.95; 360 degrees is the starting pose
            // again, so the loop closes.
            return pl::Quat::angleAxis(360 * smooth01((t - 0.05f) / 0.9f), pl::Vec3::up());
        },
        3);
    m.keys.move(
        m.body,
        [=](float t) {
            // The lift is held from 0.4 to 0.6, around the middle of the turn where the spin is
            // fastest.
            return pl::Vec3{0, h * 0.12f * envelope(t, 0.05f, 0.4f, 0.6f, 0.95f), 0};
        },
        2);
    m.wagTail(3, 25);
    idleWaters(m, 3, 1.5f);
    for (int w : m.wings) {
        const float spread = m.keys.part(w).spread * 0.5f;
        m.keys.swing(
            w, [=](float t) { return spread * envelope(t, 0.05f, 0.2f, 0.8f, 0.95f); }, 2);
    }
    for (int a : m.arms)
        m.keys.swing(
            a, [](float t) { return 80 * envelope(t, 0.05f, 0.2f, 0.8f, 0.95f); }, 2);
}

void lookLoop(MotionContext& m) {
    auto yaw = [](float t) {
        // One look to each side, held at 40 degrees from 0.22 to 0.32 and at -40 from 0.58 to 0.7.
        // Both envelopes are zero at 0.45, so the head passes the centre without a jump.
        return 40 *
               (envelope(t, 0.08f, 0.22f, 0.32f, 0.45f) - envelope(t, 0.45f, 0.58f, 0.7f, 0.85f));
    };
    headPose(
        m, [](float t) { return -8 * envelope(t, 0.08f, 0.2f, 0.75f, 0.9f); }, yaw, 3);
    // The body follows with 15% of the same yaw, at most 6 degrees.
    m.keys.turn(
        m.body, [yaw](float t) { return pl::Quat::angleAxis(yaw(t) * 0.15f, pl::Vec3::up()); }, 3);
    // The blink falls as the head crosses the centre between the two looks.
    m.blink(0.46f);
    for (int e : m.ears)
        m.keys.swing(
            e, [](float t) { return -12 * envelope(t, 0.05f, 0.15f, 0.85f, 0.95f); }, 2);
    m.wagTail(1, 8);
    idleWaters(m, 2, 1);
}

}  // namespace pellora::gen
