// The state sounds of PlayAudioClip (points of the loop, re-arming, exits, the step it hands to
// the movement) and the clip-event sounds of HayvanSesCal.

#include "tests/game/game_fixture.h"

namespace pellora::test {
namespace {

class SoundTest : public GameFixture {
  protected:
    // Set by creature(), so null until a case calls it; each call points both fields at the newest
    // creature.
    Fish2* f = nullptr;
    pl::Animator* anim = nullptr;

    // A creature whose "idle" state (1 s, looping or not) carries PlayAudioClip with `clips` at
    // `points`; a second state "other" carries nothing.
    PlayAudioClip& creature(std::vector<float> points, bool loop = true, float stateSpeed = 0) {
        makeCamera({}, {30, 0, 0});
        makePlane(0.5f);
        auto k = std::make_shared<pl::AnimatorController>();
        k->addBool("idle", true);
        k->addBool("other", false);
        auto clip = std::make_shared<pl::AnimationClip>();
        clip->length = 1;
        auto& st = k->addState("idle", clip, 1, loop);
        auto b = std::make_shared<PlayAudioClip>();
        // clips, frame and caldi run side by side: entry i of each belongs to the same sound, so
        // all three get the length of points.
        for (std::size_t i = 0; i < points.size(); ++i)
            b->clips.push_back(quiet("clip" + std::to_string(i)));
        b->frame = points;
        b->caldi.assign(points.size(), false);
        b->pitchmin = 0.8f;
        b->pitchmax = 1.2f;
        b->stateSpeed = stateSpeed;
        st.behaviours.push_back(b);
        k->addState("other", clip);
        k->addTransition("", "other").conditions.push_back({"other", pl::ConditionMode::If, 0});
        k->addTransition("other", "idle")
            .conditions.push_back({"other", pl::ConditionMode::IfNot, 0});
        f = &makeCreature("Bird", k, true);
        anim = f->gameObject().child(0)->getComponent<pl::Animator>();
        frame();
        // Taken from the animator and not from b, so that a case reads the flags of the behaviour
        // that is really running.
        return *anim->getBehaviour<PlayAudioClip>("idle");
    }
    // Frames of 1/100 s, so normalized time moves 1 % per update.
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(0.01f);
    }
    std::vector<float> pitchesOf(const std::string& clip) const {
        std::vector<float> out;
        for (const pl::AudioEvent& e : sound->plays())
            if (e.clip == clip) out.push_back(e.pitch);
        return out;
    }
};

TEST_F(SoundTest, AClipAtHalfTheLoopPlaysOncePerLoopAtAFreshPitch) {
    creature({0.5f});
    // creature() has already run a frame, and what it played must not count.
    sound->clear();
    steps(300);  // three loops
    const std::vector<float> p = pitchesOf("clip0");
    ASSERT_EQ(p.size(), 3u);
    for (float v : p) {
        EXPECT_GE(v, 0.8f);
        EXPECT_LE(v, 1.2f);
    }
    // Only three equal pitches fail, as one chance match would prove little.
    EXPECT_FALSE(p[0] == p[1] && p[1] == p[2]);
    // The clips play on the audio source of the creature's parent (the plane).
    EXPECT_EQ(sound->plays().front().source, "SelectPlane");
    EXPECT_TRUE(sound->plays().front().oneShot);
}

TEST_F(SoundTest, AClipEarlyInTheLoopReplaysOnEveryUpdateUntilNinePercent) {
    creature({0.05f});
    sound->clear();
    steps(100);
    // Played at 5 %, 6 %, 7 % and 8 % (re-armed below 9 %), then held until the next loop.
    const int n = static_cast<int>(pitchesOf("clip0").size());
    // The frame run by creature() shifts the updates against the whole percents, so four or five
    // of them may fall in the window.
    EXPECT_GE(n, 4);
    EXPECT_LE(n, 5);
}

TEST_F(SoundTest, ANonLoopingStatePlaysAClipAtZeroOncePerVisit) {
    creature({0.0f}, false);
    // 2.5 s in a 1 s state: a looping one would have passed 0 twice more. The plays are not
    // cleared first, because the frame inside creature() may already play a clip at 0.
    steps(250);
    EXPECT_EQ(pitchesOf("clip0").size(), 1u);
    anim->setBool("other", true);
    steps(5);
    anim->setBool("other", false);
    steps(5);
    EXPECT_EQ(pitchesOf("clip0").size(), 2u);  // re-entered: played again
}

TEST_F(SoundTest, LeavingHalfWayReArmsEveryClip) {
    PlayAudioClip& b = creature({0.2f, 0.7f});
    // 0.3 s is past the point 0.2, past the 9 % below which clips are re-armed, and short of 0.7:
    // only the first flag is up.
    steps(30);
    ASSERT_EQ(pitchesOf("clip0").size(), 1u);
    EXPECT_TRUE(b.caldi[0]);
    EXPECT_FALSE(b.caldi[1]);
    anim->setBool("other", true);
    steps(2);
    EXPECT_FALSE(b.caldi[0]);
    EXPECT_TRUE(logs.has("OnStateExit"));
    anim->setBool("other", false);
    // 80 steps pass 0.2 and 0.7 of the new visit but stay within one loop, so clip0 has its second
    // play and clip1 its first.
    steps(80);
    EXPECT_EQ(pitchesOf("clip0").size(), 2u);
    EXPECT_EQ(pitchesOf("clip1").size(), 1u);
    EXPECT_TRUE(logs.has("OnStateEnter"));
}

TEST_F(SoundTest, TheStepIsStateSpeedTimesStateSpeedAndZeroOnlyTurns) {
    struct Case {
        float stateSpeed, animatorSpeed;
    };
    // The products are 3, 1, 0 and 0; zero comes once from each factor.
    for (const Case c : {Case{3, 1}, Case{2, 0.5f}, Case{0, 1}, Case{4, 0}}) {
        SCOPED_TRACE(c.stateSpeed * 10 + c.animatorSpeed);
        PlayAudioClip& b = creature({}, true, c.stateSpeed);
        anim->speed = c.animatorSpeed;
        pl::GameObject& body = f->gameObject();
        body.setPosition({0, -15, 60});
        kup->setPosition({10, -15, 0});
        f->targettargetvect = {10, -15, -50};
        // One frame to take up the new positions and speed; after it exactly one frame is measured
        // from start.
        frame();
        const pl::Vec3 start = body.position();
        frame();
        EXPECT_FLOAT_EQ(b.transformStep, c.stateSpeed * c.animatorSpeed);
        const float moved = pl::distance(body.position(), start);
        EXPECT_NEAR(moved, 0.5f * c.stateSpeed * c.animatorSpeed * kFrame / 0.4331099f, 1e-4);
        // Even without a step the creature turns toward its lead marker.
        const pl::Vec3 toKup = (kup->position() - body.position()).normalized();
        // A dot product above 0.999 means within about 2.6 degrees.
        EXPECT_GT(pl::dot(body.forward(), toKup), 0.999f);
        // The next round's creature() builds camera and plane anew, so the fixture's pointers to
        // the removed ones are cleared with the engine.
        engine.clear();
        cam = plane = nullptr;
        placer = nullptr;
    }
}

TEST_F(SoundTest, ClipEventsPlayTheCreaturesSoundsAndIgnoreAnIndexOutsideThem) {
    HayvanSesCal* s = nullptr;
    {
        pl::Engine::BuildScope scope(engine);
        pl::GameObject& o = engine.createObject("Model");
        // With play on awake left on, the source could add a play of its own to the exact total
        // checked at the end.
        o.addComponent<pl::AudioSource>().setPlayOnAwake(false);
        s = &o.addComponent<HayvanSesCal>();
        s->hayvanSesler = {quiet("bark"), quiet("growl")};
    }
    ASSERT_TRUE(s->audioSource);  // found when the object was created
    s->sesCal(1);
    s->sesCal(1);  // overlapping, not restarting
    s->sesCal(0);
    for (int bad : {2, -1}) {
        logs.clear();
        s->sesCal(bad);
        EXPECT_TRUE(logs.contains("sesCal: no sound " + std::to_string(bad))) << bad;
    }
    frame();
    EXPECT_EQ(sound->playCount("growl"), 2);
    EXPECT_EQ(sound->playCount("bark"), 1);
    EXPECT_EQ(sound->plays().size(), 3u);
}

TEST_F(SoundTest, AnEventInAStateClipCallsSesCalOnTheAnimatorsObject) {
    makeCamera();
    makePlane();
    auto k = std::make_shared<pl::AnimatorController>();
    k->addBool("idle", true);
    auto clip = std::make_shared<pl::AnimationClip>();
    clip->length = 1;
    clip->events.push_back({0.5f, "sesCal", 1});
    clip->finish();
    k->addState("idle", clip);
    // Made inactive and switched on only after the audio source and HayvanSesCal are on the model,
    // so they are present when the creature wakes.
    Fish2& g = makeCreature("Owl", k, false);
    {
        pl::Engine::BuildScope scope(engine);
        pl::GameObject& model = *g.gameObject().child(0);
        model.addComponent<pl::AudioSource>().setPlayOnAwake(false);
        model.addComponent<HayvanSesCal>().hayvanSesler = {quiet("hoot"), quiet("screech")};
    }
    g.gameObject().setActive(true);
    // 1.6 s pass the event at 0.5 s and again at 1.5 s; its argument 1 picks screech, the second
    // sound.
    steps(160);
    EXPECT_EQ(sound->playCount("screech"), 2);
    EXPECT_EQ(sound->playCount("hoot"), 0);
}

}  // namespace
}  // namespace pellora::test
