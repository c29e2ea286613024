// A creature's movement: step lengths, arrivals and the one-second pause, taps, jewels, the
// triangle of random targets, the roaming start and the animation button's cycle.

#include <cmath>

#include "tests/game/game_fixture.h"

namespace pellora::test {
namespace {

// Divisor in the expected step length: plane scale times adim times frame time, divided by this.
constexpr float kStepScale = 0.4331099f;

// Stands one visible creature on the finished screen. Tests either call HayvanHareketEttir
// directly for a single exact step or run frames and let the animator's moving state cause the
// steps.
class MovementTest : public GameFixture {
  protected:
    Fish2* f = nullptr;
    pl::GameObject* body = nullptr;

    void SetUp() override {
        makeCamera({}, {30, 0, 0});
        makePlane(0.5f);
        makeScreen(3, 3);
        // Idle is the first parameter and so the starting state; walk alone carries the sound
        // behaviour, so the creature rests until a test sets walk.
        f = &makeCreature("Dog", machine({"idle", "walk", "eat"}, {"walk"}, 1), true);
        body = &f->gameObject();
        frame();  // the plane settles at its gaze point
    }
    pl::Animator& anim() { return *body->child(0)->getComponent<pl::Animator>(); }
    // Puts the creature and kup far apart and the target further on, so nothing arrives.
    void farApart() {
        // Creature to kup and kup to target are 100 units each, far beyond the hassasiyet of 5 and
        // the short steps the tests make.
        body->setPosition({0, -15, 100});
        kup->setPosition({0, -15, 0});
        f->targettargetvect = {0, -15, -100};
        f->hassasiyet = 5;
    }
};

TEST_F(MovementTest, OneStepMovesTheCreatureHalfAndKupTwiceTheStepLength) {
    farApart();
    struct Case {
        float scale, adim;
    };
    // Covers a doubled plane scale, a fractional adim and a zero adim, which must leave both
    // objects in place.
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{1, 3.5f}, Case{1, 0}}) {
        SCOPED_TRACE(c.scale * 100 + c.adim);
        plane->setLocalScale({c.scale, 1, 1});
        // Read anew for each case because the movement adds up over the loop.
        const pl::Vec3 b0 = body->position(), k0 = kup->position();
        f->HayvanHareketEttir(c.adim);
        // For scale 1 and adim 3.5 the step is 3.5 / 60 / 0.4331, about 0.1347, so the creature
        // moves 0.0673 and kup 0.2694.
        const float step = c.scale * c.adim * kFrame / kStepScale;
        EXPECT_NEAR(pl::distance(body->position(), b0), step * 0.5f, 1e-5);
        EXPECT_NEAR(pl::distance(kup->position(), k0), step * 2, 1e-5);
    }
    EXPECT_NEAR(0.5f * kFrame / kStepScale, 0.0192, 1e-4);
    EXPECT_NEAR(2 * kFrame / kStepScale, 0.0770, 1e-4);
}

TEST_F(MovementTest, OnlyAStateCarryingTheSoundBehaviourMovesTheCreature) {
    farApart();
    const pl::Vec3 start = body->position();
    frame(10);  // "idle" carries no PlayAudioClip
    EXPECT_EQ(body->position(), start);
    anim().setBool("walk", true);
    frame(10);
    // One step per animation update: stateSpeed 1 x state speed 1.
    const float perUpdate = 0.5f * kFrame / kStepScale;
    // Ten frames should give ten steps; the tolerance of one step allows for a frame spent on
    // changing from idle to walk.
    EXPECT_NEAR(pl::distance(body->position(), start), 10 * perUpdate, perUpdate * 1.01f);
    EXPECT_GT(pl::distance(body->position(), start), 9 * perUpdate * 0.99f);
    // The creature faces kup.
    const pl::Vec3 toKup = (kup->position() - body->position()).normalized();
    // A dot product of unit vectors above 0.999 means less than about 2.6 degrees off.
    EXPECT_GT(pl::dot(body->forward(), toKup), 0.999f);
}

TEST_F(MovementTest, ArrivalDrawsATargetPausesOneSecondAndHidesTheMarkers) {
    // Both markers are switched on first, otherwise finding them hidden afterwards would prove
    // nothing.
    kup->child(0)->setActive(true);
    ok->setActive(true);
    ok->setPosition({50, 0, 50});
    // One unit from kup with a hassasiyet of 20 counts as arrival on the next call, which also
    // puts hassasiyet back to 5.
    body->setPosition(kup->position() + pl::Vec3{1, 0, 0});
    f->hassasiyet = 20;
    f->HayvanHareketEttir(1);
    EXPECT_TRUE(f->durdur);
    EXPECT_FLOAT_EQ(f->hassasiyet, 5);
    EXPECT_FALSE(kup->child(0)->activeSelf());
    EXPECT_FALSE(ok->activeSelf());
    // The arrival also sets a new height of the plane above the surface, from 1 to 4 with
    // makeCreature's values.
    const float h = rayplane->position().y - plane->position().y;
    EXPECT_GE(h, f->minheight);
    EXPECT_LE(h, f->maxheight);
    const pl::Vec3 first = f->targettargetvect;
    EXPECT_NEAR(first.y, plane->position().y, 1e-5);
    // A second arrival within the second draws nothing new.
    body->setPosition(kup->position());
    // Still inside the pause, so the target must stay exactly the same.
    f->HayvanHareketEttir(1);
    EXPECT_EQ(f->targettargetvect, first);
    frame(55);  // 0.92 s
    EXPECT_TRUE(f->durdur);
    // Now 65 frames, about 1.08 s, have passed since the arrival, and the pause is over.
    frame(10);
    EXPECT_FALSE(f->durdur);
    body->setPosition(kup->position());
    f->HayvanHareketEttir(1);
    EXPECT_NE(f->targettargetvect, first);
}

TEST_F(MovementTest, KupMarkerNearOkHidesOk) {
    farApart();
    ok->setActive(true);
    ok->setPosition(kup->position() + pl::Vec3{0.4f, 0, 0});
    // A step of zero runs the checks without moving anything, so the 0.4 gap is the one tested.
    f->HayvanHareketEttir(0);
    EXPECT_FALSE(ok->activeSelf());
}

TEST_F(MovementTest, ATapOnTheSurfaceSetsTheTargetAndSkyOrABlockedRayChangeNothing) {
    // Taps are handled while a moving state plays, so walk has to be on before the touches; the
    // test after this one covers the idle case.
    anim().setBool("walk", true);
    farApart();
    frame();
    const float cx = engine.screen().width / 2.0f;
    struct Case {
        const char* name;
        float y;       // screen row, from the bottom
        bool rayBool;  // taps allowed
        bool moves;    // the target follows the tap
    };
    // The two cases that must change nothing run first. Row 1900 is near the top of the 1920 rows,
    // where the ray misses the surface; row 300 is low enough to meet it.
    for (const Case c :
         {Case{"sky", 1900, true, false}, Case{"surface, blocked", 300, false, false},
          Case{"surface", 300, true, true}}) {
        SCOPED_TRACE(c.name);
        f->RayBool = c.rayBool;
        // Puts back what a successful tap changes, so each case shows its own effect.
        f->hassasiyet = 5;
        ok->setActive(false);
        kup->child(0)->setActive(false);
        const pl::Vec3 before = f->targettargetvect;
        // Each touch phase gets a frame of its own, so that the press and the release are not
        // merged into one update.
        input->feedTouch(3, pl::TouchPhase::Began, cx, c.y);
        frame();
        input->feedTouch(3, pl::TouchPhase::Ended, cx, c.y);
        frame();
        if (!c.moves) {
            EXPECT_EQ(f->targettargetvect, before);
            EXPECT_FALSE(ok->activeSelf());
            EXPECT_FLOAT_EQ(f->hassasiyet, 5);
            continue;
        }
        // The target lies where the tap's ray met the surface.
        const pl::Ray ray = cam->getComponent<pl::Camera>()->screenPointToRay({cx, c.y});
        const pl::Vec3 off = f->targettargetvect - ray.origin;
        // The cross product with a unit direction has the length of the target's distance from the
        // ray, so near zero means on its line; the dot product below rules out a point behind the
        // camera.
        EXPECT_NEAR(pl::cross(ray.direction.normalized(), off).length(), 0, 1e-2);
        EXPECT_GT(pl::dot(ray.direction, off), 0);
        EXPECT_TRUE(ok->activeSelf());
        EXPECT_EQ(ok->position(), f->targettargetvect);
        EXPECT_TRUE(kup->child(0)->activeSelf());
        // A tap narrows hassasiyet from 5 to 0.01, so the creature has to come much closer to a
        // tapped target.
        EXPECT_FLOAT_EQ(f->hassasiyet, 0.01f);
    }
}

TEST_F(MovementTest, TapsDoNothingWhileNoMovingStatePlays) {
    farApart();
    const pl::Vec3 before = f->targettargetvect;
    // The same spot moved the target in the surface case above; here the creature is still in
    // idle.
    input->feedTouch(1, pl::TouchPhase::Began, 540, 300);
    frame(2);
    EXPECT_EQ(f->targettargetvect, before);
}

TEST_F(MovementTest, AJewelWithinFiveIsCollectedOnceWithSoundBurstAndPoints) {
    pl::GameObject* burstPtr = nullptr;
    {
        pl::Engine::BuildScope scope(engine);
        burstPtr = &engine.createObject("Burst");
        // The template stays hidden, and the copy made on collection must be active, which is
        // checked below.
        burstPtr->setActive(false);
        pl::GameObject& sourceObj = engine.createObject("JewelSound");
        auto& src = sourceObj.addComponent<pl::AudioSource>();
        src.setPlayOnAwake(false);
        src.setClip(quiet("jewel"));
        placer->jewelCollectSoundAudio = &src;
    }
    pl::GameObject& burst = *burstPtr;
    f->shockWavePrefObj = &burst;
    f->sceneObj = sceneObj;
    farApart();
    const pl::Vec3 at = body->position();
    auto jewel = [&](const char* name, float dist) -> pl::GameObject& {
        pl::GameObject& j = engine.createObject(name);
        j.setTag("jewel");
        j.setPosition(at + pl::Vec3{dist, 0, 0});
        return j;
    };
    // One jewel lies just inside five units and the other exactly five away on the opposite side;
    // the second must stay, so the limit itself is excluded.
    pl::GameObject& near = jewel("near", 4.9f);
    pl::GameObject& edge = jewel("edge", -5.0f);
    // Has to follow the creation of the jewels, since it fills the array from those present; the
    // slots below are read in order of creation.
    f->JewelDiziDoldur();
    ASSERT_EQ(f->jewelArr.size(), 2u);
    f->HayvanHareketEttir(0);  // no movement: distances as placed
    EXPECT_FALSE(f->jewelArr[0]);
    EXPECT_TRUE(f->jewelArr[1]);
    EXPECT_TRUE(near.isDying());
    EXPECT_FALSE(edge.isDying());
    // The award is random, so the test checks its range, and then that the stored value equals the
    // total.
    EXPECT_GE(oy->toplamPuan, 30);
    EXPECT_LE(oy->toplamPuan, 99);
    EXPECT_EQ(prefs->getInt("toplamPuan"), oy->toplamPuan);
    frame();
    EXPECT_EQ(sound->playCount("jewel"), 1);
    pl::GameObject* copy = nullptr;
    // The copy has the template's name, so the template is excluded by address.
    for (pl::GameObject* o : engine.rootObjects())
        if (o->name() == "Burst" && o != &burst) copy = o;
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_NEAR(pl::distance(copy->position(), at + pl::Vec3{4.9f, 0, 0}), 0, 1e-4);
    // The reference turns false once the object is gone, whereas the plain pointer could no longer
    // be used then.
    const pl::Ref<pl::GameObject> copyRef(copy);
    // With the frame above this makes 181 frames, about 3 s, and the copy still lives; 65 more
    // bring it to 4.1 s.
    frame(60 * 3);
    EXPECT_TRUE(copyRef);
    frame(65);
    EXPECT_FALSE(copyRef);  // gone 4 s later
    // The emptied slot is skipped from now on.
    const int total = oy->toplamPuan;
    f->HayvanHareketEttir(0);
    EXPECT_EQ(oy->toplamPuan, total);
}

TEST_F(MovementTest, TriangleTargetsStayInTheTriangleAtThePlaneHeight) {
    struct Case {
        float yaw, aci, rmin, rmax;
    };
    // Includes several headings, no spread at all, and equal radii; the camera also sits away from
    // the origin so that a missing offset would show.
    for (const Case c : {Case{0, 15, 20, 35}, Case{90, 15, 20, 35}, Case{200, 40, 10, 12},
                         Case{0, 0, 20, 35}, Case{45, 15, 25, 25}}) {
        SCOPED_TRACE(c.yaw * 1000 + c.aci);
        cam->setEulerAngles({30, c.yaw, 0});
        cam->setPosition({3, 1, -2});
        f->rmin = c.rmin;
        f->rmax = c.rmax;
        // Degrees to radians.
        const float d = 0.017453292f;
        // Turns a heading, clockwise from +z, into the angle from +x that cos and sin need. With
        // the camera at (3, -2), yaw 0 and radius 20 the corner is (3, 18); with yaw 90 it is (23,
        // -2).
        auto corner = [&](float r, float turn) {
            return pl::Vec2{3 + r * std::cos((90 - c.yaw + turn) * d),
                            -2 + r * std::sin((90 - c.yaw + turn) * d)};
        };
        // The near corner lies straight ahead at rmin, and the two far corners at rmax, turned by
        // aci to either side.
        const pl::Vec2 a = corner(c.rmin, 0), b = corner(c.rmax, -c.aci),
                       cc = corner(c.rmax, c.aci);
        // The points are random, so many draws are checked against each triangle.
        for (int i = 0; i < 300; ++i) {
            const pl::Vec3 p = f->UcgeninIcindeNoktaVer(100, c.aci);
            ASSERT_NEAR(p.y, plane->position().y, 1e-5);
            // Barycentric coordinates of p in (a, b, cc); a degenerate triangle is a segment.
            const pl::Vec2 q{p.x, p.z};
            // Without spread both far corners coincide and the divisor below would be zero, so
            // this case is checked as a line: no sideways offset, and no farther from a than b is,
            // 15 units here.
            if (c.aci == 0) {  // the triangle is the segment from a to b
                const pl::Vec2 ab = b - a, aq = q - a;
                ASSERT_NEAR(ab.x * aq.y - ab.y * aq.x, 0, 1e-2);
                ASSERT_LE(aq.length(), ab.length() + 1e-3f);
                continue;
            }
            // Twice the signed area of the triangle. The weights l1 and l2 belong to a and b, and
            // the third is 1 - l1 - l2; the point is inside when none of the three is negative.
            const float den = (b.y - cc.y) * (a.x - cc.x) + (cc.x - b.x) * (a.y - cc.y);
            const float l1 = ((b.y - cc.y) * (q.x - cc.x) + (cc.x - b.x) * (q.y - cc.y)) / den;
            const float l2 = ((cc.y - a.y) * (q.x - cc.x) + (a.x - cc.x) * (q.y - cc.y)) / den;
            ASSERT_GE(l1, -1e-3f);
            ASSERT_GE(l2, -1e-3f);
            ASSERT_LE(l1 + l2, 1 + 1e-3f);
        }
    }
    // rmin = rmax and no spread: always the one point straight ahead.
    cam->setEulerAngles({30, 90, 0});
    cam->setPosition({});
    // All corners fall together: yaw 90 looks along +x, so the point is (22, 0) in x and z.
    f->rmin = f->rmax = 22;
    for (int i = 0; i < 5; ++i) {
        const pl::Vec3 p = f->UcgeninIcindeNoktaVer(100, 0);
        EXPECT_NEAR(p.x, 22, 1e-3);
        EXPECT_NEAR(p.z, 0, 1e-3);
    }
}

TEST_F(MovementTest, RoamingStartsWithTheFirstOfWalkSwimFly) {
    struct Case {
        std::vector<std::string> params;
        const char* set;  // nullptr: nothing set
    };
    // Fly stands before swim in the first list and swim still wins, so the choice follows the
    // fixed order walk, swim, fly and not the order of the parameters. The last case has none of
    // them.
    const Case cases[] = {{{"idle", "fly", "swim"}, "swim"},
                          {{"idle", "fly", "eat"}, "fly"},
                          {{"idle", "walk", "swim", "fly"}, "walk"},
                          {{"idle", "eat", "play"}, nullptr}};
    int n = 0;
    for (const Case& c : cases) {
        Fish2& g = makeCreature("R" + std::to_string(n++), machine(c.params), true);
        frame();
        auto* a = g.gameObject().child(0)->getComponent<pl::Animator>();
        g.OtomatikHayvanHareketiniBaslat();
        for (const std::string& p : c.params)  // the resting parameter keeps its default
            EXPECT_EQ(a->getBool(p), p == "idle" || (c.set && p == c.set)) << p;
    }
    // The match is exact, including upper and lower case, and an empty list contains nothing.
    EXPECT_TRUE(f->DizideStrVarMi("b", {"a", "b"}));
    EXPECT_FALSE(f->DizideStrVarMi("B", {"a", "b"}));
    EXPECT_FALSE(f->DizideStrVarMi("", {}));
}

// Adds the panel and button template that a creature needs to build its animation button, with
// helpers that read and press the button currently shown.
class ButtonCycleTest : public MovementTest {
  protected:
    pl::GameObject* panel = nullptr;
    pl::GameObject* gamePanel = nullptr;
    pl::GameObject* ucan = nullptr;

    Fish2& creatureWith(std::vector<std::string> params) {
        pl::Engine::BuildScope scope(engine);
        pl::Canvas& canvas = pl::createCanvas(engine, "ButtonCanvas");
        panel = &pl::createUiObject(engine, "AnimPanel", canvas.gameObject()).gameObject();
        pl::GameObject& holder = engine.createObject("Templates");
        holder.setActive(false);
        pl::GameObject& tpl = pl::createUiObject(engine, "AnimButton", holder).gameObject();
        tpl.addComponent<pl::Image>();
        tpl.addComponent<pl::Button>();
        // Icon before Label: label() reads the text from child 1.
        pl::createUiObject(engine, "Icon", tpl);
        pl::createUiObject(engine, "Label", tpl).gameObject().addComponent<pl::Text>();
        gamePanel = &engine.createObject("GamePanel");
        gamePanel->setTag("gamePanel");
        ucan = &engine.createObject("UcanButton", gamePanel);
        ucan->setTag("ucanBtn");
        ucan->setActive(false);
        // An untagged sibling that also starts hidden, to show that a press picks children by tag.
        pl::GameObject& other = engine.createObject("Other", gamePanel);
        other.setActive(false);
        Fish2& g = makeCreature("Cycler", machine(std::move(params)), true);
        g.prefButton = &tpl;
        g.ParentPanel = panel->getComponent<pl::RectTransform>();
        g.cam = cam;
        return g;
    }
    std::string label() {
        std::string out;
        for (pl::GameObject* b : panel->children())
            if (!b->isDying()) out += b->child(1)->getComponent<pl::Text>()->text + ";";
        return out;
    }
    void press() {
        // Presses the first living button and stops; the handler may change the children, so the
        // loop must not go on after it.
        for (pl::GameObject* b : panel->children())
            if (!b->isDying()) {
                pl::Button* button = b->getComponent<pl::Button>();
                button->onClick.invoke(engine, "test");
                return;
            }
        FAIL() << "no button";
    }
};

TEST_F(ButtonCycleTest, ThreeParametersCycleSecondThirdSecond) {
    Fish2& g = creatureWith({"idle", "walk", "eat"});
    frame();
    g.CreateAnimatorControlButtons();
    EXPECT_EQ(label(), "walk;");
    EXPECT_TRUE(logs.has("Parameter Name2: walk"));
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        // A press sets the parameter named on the button and then builds a button for the next
        // one; the frame lets the old button go before the label is read.
        press();
        frame();
        seen.push_back(label());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"eat;", "walk;", "eat;", "walk;"}));
    EXPECT_TRUE(ucan->activeSelf());                  // the flying button's children come out
    EXPECT_FALSE(gamePanel->child(1)->activeSelf());  // only those tagged "ucanBtn"
    auto* a = g.gameObject().child(0)->getComponent<pl::Animator>();
    // The fourth press hit the button reading "eat", so eat is set; the new button then reads
    // "walk", whose parameter has been cleared.
    EXPECT_TRUE(a->getBool("eat"));
    EXPECT_FALSE(a->getBool("walk"));
    EXPECT_FALSE(a->getBool("idle"));
}

TEST_F(ButtonCycleTest, TwoParametersAlwaysNameTheSecondAndRestartTheState) {
    Fish2& g = creatureWith({"idle", "walk"});
    frame();
    g.CreateAnimatorControlButtons();
    auto* a = g.gameObject().child(0)->getComponent<pl::Animator>();
    press();
    // Rebuilding the button for "walk" clears "walk" again: the default state plays on.
    EXPECT_FALSE(a->getBool("walk"));
    // Half a second of a one-second clip, so the normalized time is about 0.5 and a restart will
    // be visible.
    frame(30);
    EXPECT_EQ(label(), "walk;");
    ASSERT_TRUE(a->currentState().isName("idle"));
    EXPECT_GT(a->currentState().normalizedTime, 0.4f);
    press();  // the same parameter again: the playing state starts over
    frame();
    EXPECT_EQ(label(), "walk;");
    EXPECT_TRUE(a->currentState().isName("idle"));
    // One frame after the restart is about 0.017 of the clip, well under the limit.
    EXPECT_LT(a->currentState().normalizedTime, 0.05f);
}

TEST_F(ButtonCycleTest, FewerThanTwoParametersGiveNoButton) {
    Fish2& g = creatureWith({"idle"});
    frame();
    g.CreateAnimatorControlButtons();
    frame();
    // The first parameter is the resting state and gets no button, so with idle alone nothing is
    // left to offer.
    EXPECT_EQ(panel->childCount(), 0);
}

}  // namespace
}  // namespace pellora::test
