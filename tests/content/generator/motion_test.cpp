// Pose loops: every state of every creature has a clip of its length that loops and poses
// parts; walking feet keep pace with the roaming step the game moves the creature by.

#include <cmath>

#include "content/generator/creature_motion.h"
#include "game/Fish2.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "tests/content/generator/generator_fixture.h"

using namespace pellora;
using namespace pellora::gen;

namespace {

// Serves for positions and for scales alike, so the limits it is compared with are plain distances
// in the units of either curve.
float gap(pl::Vec3 a, pl::Vec3 b) {
    return (a - b).length();
}

// Returns the first entry whose path matches exactly, or null when the clip has no curves for that
// part. The pointer leads into the clip's own list, so the caller has to keep the clip alive while
// using it.
const pl::PartCurves* curvesOf(const pl::AnimationClip& clip, const std::string& path) {
    for (const pl::PartCurves& c : clip.parts)
        if (c.path == path) return &c;
    return nullptr;
}

}  // namespace

using Motion = pellora::test::FactoryFixture;

TEST_F(Motion, EveryStateHasALoopingClipOfItsLengthWithItsEvents) {
    for (const CreatureEntry& e : pellora::test::realCatalogue().creatures)
        for (const CreatureState& st : e.animator.states) {
            SCOPED_TRACE(e.name + "/" + st.name);
            auto clip = factory.stateClip(e.index, st);
            ASSERT_TRUE(clip);
            EXPECT_FLOAT_EQ(clip->length, st.length);
            EXPECT_TRUE(clip->isOrdered());
            EXPECT_FALSE(clip->parts.empty()) << st.motion << " poses something";
            // Stops here on a mismatch, because the loop below indexes both lists with one
            // counter.
            ASSERT_EQ(clip->events.size(), st.events.size());
            for (std::size_t k = 0; k < st.events.size(); ++k) {
                EXPECT_EQ(clip->events[k].function, st.events[k].function);
                EXPECT_EQ(clip->events[k].intParameter, st.events[k].intParameter);
            }
            const float end = clip->length;
            for (const pl::PartCurves& c : clip->parts) {
                SCOPED_TRACE(c.path);
                // The loop has no visible jump only if each curve has the same value at time zero
                // and at the clip's end. Position and scale get a tiny tolerance, rotation a
                // twentieth of a degree.
                EXPECT_LT(gap(c.samplePosition(0), c.samplePosition(end)), 1e-4f);
                EXPECT_LT(gap(c.sampleScale(0), c.sampleScale(end)), 1e-4f);
                EXPECT_LT(pl::angleBetween(c.sampleRotation(0), c.sampleRotation(end)), 0.05f);
                for (const auto& k : c.position)
                    EXPECT_TRUE(std::isfinite(k.value.x) && std::isfinite(k.value.y) &&
                                std::isfinite(k.value.z));
            }
        }
}

TEST_F(Motion, EveryMotionMovesSomethingOnEveryBodyPlan) {
    const char* motions[] = {"rest", "walk",  "swim",  "fly",  "eat",  "play",
                             "jump", "sleep", "dance", "roll", "spin", "look"};
    // A chosen set of creatures stands for the body plans: 20 creatures times 12 motions makes 240
    // clips, asked for by motion name rather than through a state.
    for (int index : {0, 5, 6, 7, 8, 10, 12, 13, 15, 17, 20, 48, 55, 60, 67, 78, 79, 80, 82, 85}) {
        for (const char* m : motions) {
            SCOPED_TRACE(factory.entry(index)->name + "/" + m);
            auto clip = factory.clip(index, m);
            ASSERT_TRUE(clip);
            EXPECT_GT(clip->length, 0);
            // Something is away from its rest pose somewhere in the loop.
            bool moves = false;
            for (const pl::PartCurves& c : clip->parts)
                for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
                    // The shares of the loop become clip seconds: in a clip of 2 seconds, 0.3
                    // samples at 0.6. Rotation and scale are measured from identity and one, but
                    // position from its first key, since a part at rest may sit well away from the
                    // origin.
                    const float s = t * clip->length;
                    moves = moves ||
                            pl::angleBetween(c.sampleRotation(s), pl::Quat::identity()) > 1 ||
                            gap(c.sampleScale(s), pl::Vec3::one()) > 0.01f ||
                            gap(c.samplePosition(s),
                                c.position.empty() ? pl::Vec3{} : c.position.front().value) > 0.01f;
                }
            EXPECT_TRUE(moves);
        }
    }
}

TEST_F(Motion, WingsBeatFasterOnInsectsThanOnBirdsAndLegsTuckInFlight) {
    // Counts turning points over one loop, not per second. The angle from identity has no sign, so
    // a wing that swings through its rest pose adds a turn there as well as at each end of the
    // swing.
    auto beats = [&](int index) {
        auto clip = factory.clip(index, "fly");
        const pl::PartCurves* wing = curvesOf(*clip, "Body/WingL");
        EXPECT_NE(wing, nullptr);
        // The lambda returns a number, so it cannot use an ASSERT, which needs a void function.
        // The expectation above records the failure and this line avoids the null pointer.
        if (!wing) return 0;
        // Count the turns of the wing's swing across the loop.
        int turns = 0;
        float prev = 0, prevDelta = 0;
        for (int k = 0; k <= 400; ++k) {
            const float a =
                pl::angleBetween(wing->sampleRotation(clip->length * static_cast<float>(k) / 400),
                                 pl::Quat::identity());
            const float d = a - prev;
            // The first difference is taken against the starting zero, not a sample, so products
            // count only from the third sample on. Angles of 10, 12 and 11 give differences of 10,
            // 2 and -1: the last product is -2, one turn.
            if (k > 1 && d * prevDelta < 0) ++turns;
            prevDelta = d;
            prev = a;
        }
        return turns;
    };
    EXPECT_GT(beats(83), 2 * beats(57)) << "a bee against a parrot";
    auto fly = factory.clip(59, "fly");  // the eagle
    const pl::PartCurves* leg = curvesOf(*fly, "Body/LegL");
    ASSERT_NE(leg, nullptr);
    // Sampled at 0.3 seconds into the clip, not at a share of its length.
    EXPECT_GT(pl::angleBetween(leg->sampleRotation(0.3f), pl::Quat::identity()), 30);
}

TEST_F(Motion, ClipsAreTheSameEveryTimeAndCachedPerState) {
    const CreatureEntry& cat = *factory.entry(49);
    auto a = factory.stateClip(49, cat.animator.states[1]);
    // Compares the pointers: the second request has to hand back the very same clip.
    EXPECT_EQ(a, factory.stateClip(49, cat.animator.states[1]));
    // A second factory has made nothing yet, so equal keys show that the clip is generated alike,
    // not merely remembered.
    CreatureFactory other(pellora::test::realCatalogue(), log);
    auto b = other.stateClip(49, cat.animator.states[1]);
    ASSERT_EQ(a->parts.size(), b->parts.size());
    for (std::size_t i = 0; i < a->parts.size(); ++i) {
        ASSERT_EQ(a->parts[i].rotation.size(), b->parts[i].rotation.size());
        for (std::size_t k = 0; k < a->parts[i].rotation.size(); ++k)
            EXPECT_EQ(a->parts[i].rotation[k].value, b->parts[i].rotation[k].value);
    }
}

TEST_F(Motion, AnUnknownMotionIsLoggedAndRests) {
    // Works on a copy, so the catalogue's own state keeps its name and motion.
    CreatureState st = factory.entry(48)->animator.states[0];
    st.name = "Wobble";
    st.motion = "wobble";
    auto clip = factory.stateClip(48, st);
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->parts.empty());
    EXPECT_TRUE(capture.contains(
        "generator: Dog: state \"Wobble\" has the unknown motion \"wobble\"; it rests"));
}

// While a foot is planted it moves back under the body at the speed the body moves forward, so it
// stays put on the ground. Checked at the middle of each planted stretch for every walker whose
// legs swing under the body.
TEST_F(Motion, PlantedFeetKeepPaceWithTheRoamingStep) {
    // Counts the legs that pass every filter below; without it the test would also succeed if the
    // filters skipped them all.
    int checked = 0;
    for (const CreatureEntry& e : pellora::test::realCatalogue().creatures) {
        const auto bp = factory.blueprint(e.index);
        if (bp->style != MotionStyle::Walker || bp->hops) continue;
        for (const CreatureState& st : e.animator.states) {
            if (st.motion != "walk" || !st.audio || st.audio->stateSpeed <= 0) continue;
            auto clip = factory.stateClip(e.index, st);
            // The state's playback speed is part of the roaming speed, so the foot speed below is
            // multiplied by it too.
            const float v = roamSpeed(st.audio->stateSpeed * st.speed);
            for (int leg : bp->partsWith(PartRole::Leg)) {
                const CreaturePart& part = bp->parts[static_cast<std::size_t>(leg)];
                if (std::fabs(part.hinge.y) > 0.5f) continue;  // legs that sweep out to the side
                const pl::PartCurves* c = curvesOf(*clip, bp->pathOf(leg));
                // The hip's offset from its parent's pivot, which is where the position curve
                // holds a leg that is not lifted. The leg must have a parent for this index to be
                // valid.
                const pl::Vec3 rest =
                    part.pivot - bp->parts[static_cast<std::size_t>(part.parent)].pivot;
                ASSERT_NE(c, nullptr) << e.name << " " << part.name;
                // Foot z relative to the hip over one real second of the loop.
                const float dt = 0.002f;
                auto footZ = [&](float t) {
                    // Only the rotation matters here, as samples with the hip away from its rest
                    // place are dropped below.
                    return (c->sampleRotation(t) * pl::Vec3{0, -part.reach, 0}).z;
                };
                // Starts huge, so a leg that never moves backward while planted fails instead of
                // passing unnoticed.
                float best = 1e9f;
                // Leaves out both ends of the loop, so in a clip of at least 0.4 seconds the
                // samples on either side stay within it.
                for (int k = 1; k < 200; ++k) {
                    const float t = clip->length * static_cast<float>(k) / 200;
                    // A central difference over 4 milliseconds, negated because a planted foot
                    // travels towards negative z while the body advances. The playback speed turns
                    // clip seconds into real ones.
                    const float speed = -(footZ(t + dt) - footZ(t - dt)) / (2 * dt) * st.speed;
                    // Only where the foot is on the ground: not lifted from its rest place.
                    if (gap(c->samplePosition(t), rest) > 1e-4f) continue;
                    // Keeps the closest match among the planted samples, as a share of the body's
                    // speed: with v at 2 and a foot speed of 1.6 the error is 0.2, which passes.
                    if (speed > 0) best = std::min(best, std::fabs(speed - v) / v);
                }
                EXPECT_LT(best, 0.25f) << e.name << " " << part.name << ": the planted foot slides";
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 60) << "the four-legged and two-legged walkers";
}

// The speed the clips are matched to is the speed Fish2 really moves a creature at.
TEST_F(Motion, TheRoamingSpeedIsHowFastFish2MovesTheCreature) {
    pl::Engine engine;
    engine.log().setStderr(false);
    engine.addSystemService(std::make_unique<pl::Input>(engine.log()));
    pl::GameObject& plane = engine.createObject("Plane");
    pl::GameObject& kup = engine.createObject("kup");
    pl::GameObject& dog = factory.build(engine, 48, &plane);
    auto& mover = dog.addComponent<Fish2>();
    mover.selectPlaneObj = &plane;
    mover.kup = &kup;
    engine.frame(1.0f / 30);
    const CreatureState& walk = factory.entry(48)->animator.states[1];
    // The walk is picked by its place in the list, so this stops the test if the catalogue's order
    // changes.
    ASSERT_EQ(walk.motion, "walk");
    dog.child(0)->getComponent<pl::Animator>()->setBool("walk", true);
    engine.frame(1.0f / 30);
    // The target is so far off that the creature cannot reach it and stop within the measured
    // frames.
    kup.setPosition({0, 0, 5000});
    mover.targettargetvect = {0, 0, 5000};
    mover.hassasiyet = 0.01f;
    // Taken after the two frames above, so any movement during them is not counted.
    const pl::Vec3 start = dog.position();
    const int frames = 60;
    for (int i = 0; i < frames; ++i)
        engine.frame(1.0f / 30);
    const float travelled = distance(dog.position(), start);
    // Sixty frames of a thirtieth make 2 seconds of travel at the same roaming speed that the
    // planted feet are checked against.
    const float expected =
        roamSpeed(walk.audio->stateSpeed * walk.speed) * static_cast<float>(frames) / 30;
    // The distance is a straight line from start to end, so a detour on the way would also show up
    // as a shortfall.
    EXPECT_NEAR(travelled, expected, expected * 0.05f);
}
