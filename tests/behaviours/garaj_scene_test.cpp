// "Garaj" end to end on the real services: the build list, painting through the buttons, the
// stored colour at the next start, the try-on colours, the bubbles panel with a held shoot
// button, colours and clearing, the shockwave button, and the way back.

#include <algorithm>
#include <cmath>

#include "behaviours/Shockwave.h"
#include "behaviours/Turret.h"
#include "behaviours/car_colours.h"
#include "platform/audio/audio_source.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_events.h"
#include "scenes/bubbles_scene.h"
#include "scenes/garaj_scene.h"
#include "tests/behaviours/scene_fixture.h"

using namespace pellora;

namespace {

// Tests call open() themselves, so a test can first put a value in the store. The helpers look
// objects up by tag at each call and keep no pointers, so they still work after a reload or a new
// start().
struct Garaj : test::SceneWorld {
    // A failed ASSERT returns from open() alone, so the calling test carries on without the
    // garage.
    void open() {
        ASSERT_TRUE(engine->loadSceneNow(engine->sceneIndexOf("Garaj")));
        frames(2);
    }
    pl::GameObject* body() const { return engine->findWithTag("body"); }
    // A missing body gives the clear colour instead of a null dereference, so the caller's
    // comparison with a paint colour reports it.
    pl::Color bodyColour() const {
        pl::GameObject* b = body();
        return b ? b->getComponent<pl::MeshRenderer>()->material().color() : pl::Color::clear();
    }
    int bubbles() const { return static_cast<int>(engine->findAllWithTag("bubble").size()); }
};

}  // namespace

TEST_F(Garaj, IsBuildIndexOneAfterTheFirstScene) {
    EXPECT_EQ(engine->sceneIndexOf("SampleScene"), 0);
    EXPECT_EQ(engine->sceneIndexOf("Garaj"), 1);
}

TEST_F(Garaj, TheBodyIsNamedAndTaggedBodyAndStartsBlackWithNothingStored) {
    open();
    pl::GameObject* b = body();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->name(), "body");
    ASSERT_TRUE(b->getComponent<pl::MeshRenderer>());
    // One box is 12 triangles, six faces of two, so a count above 12 means more than one box.
    EXPECT_GT(b->getComponent<pl::MeshRenderer>()->mesh->triangleCount(), 12)
        << "the body is made of several boxes";
    EXPECT_EQ(bodyColour(), pl::Color(0, 0, 0, 1));
    // Opening the garage must store nothing; a key written here could not be told from a colour
    // the player chose.
    EXPECT_FALSE(prefs().hasKey("CarRenk"));
}

TEST_F(Garaj, EachPaintButtonPaintsAndStoresItsIndex) {
    open();
    for (int i = 0; i < 6; ++i) {
        tap(garaj::kPaintButtons[i]);
        EXPECT_EQ(bodyColour(), kCarColours[static_cast<std::size_t>(i)]) << i;
        // The default of -1 matters for the first button: with a default of 0, a button that
        // stored nothing would still pass at i = 0.
        EXPECT_EQ(prefs().getInt("CarRenk", -1), i) << i;
    }
}

TEST_F(Garaj, TheStoredColourComesBackAtTheNextStartButATryOnDoesNot) {
    open();
    // This tap stores index 4, magenta. The try-on then paints orange over it and leaves the 4 in
    // the store, so the reload and the second run must both show magenta.
    tap("RenkPembe");
    tap("DeneRenk0");  // orange, not stored
    EXPECT_EQ(bodyColour(), pl::Color(1, 0.5f, 0.1f, 1));
    EXPECT_EQ(prefs().getInt("CarRenk", -1), 4);
    // A reload in the same run, then a new run on the same file.
    engine->loadScene("Garaj");
    frames(3);
    EXPECT_EQ(bodyColour(), pl::Color(1, 0, 1, 1));
    start();
    open();
    EXPECT_EQ(bodyColour(), pl::Color(1, 0, 1, 1));
}

TEST_F(Garaj, AStoredIndexOutsideTheTablePaintsBlackAndSaysSo) {
    // The index has to be in the store before open(), because it is read when the scene starts.
    // The table holds entries 0 to 5, so 17 is outside it and entry 0, black, is painted.
    prefs().setInt("CarRenk", 17);
    open();
    EXPECT_EQ(bodyColour(), pl::Color(0, 0, 0, 1));
    EXPECT_TRUE(logs->has(
        "BaslangicSahne: stored CarRenk 17 is outside arabarengi (6 entries); painting entry 0"));
}

TEST_F(Garaj, HoldingTheShootButtonFiresSalvosWithItsSoundThenColoursAndClear) {
    open();
    tap(garaj::kBubblesToggle);
    EXPECT_TRUE(engine->find(bubbles::kPanel));
    // find() does not return a hidden panel, so it serves as the visibility check in this test.
    EXPECT_FALSE(engine->find(garaj::kPaintPanel)) << "the bubbles panel takes its place";
    press(bubbles::kShootButton);
    frames(66);  // held for a little over a second
    // Sixteen is two salvos of eight, the size of the single salvo in the ten-second test below.
    EXPECT_EQ(bubbles(), 16);
    auto* source = engine->find(bubbles::kShootButton)->getComponent<pl::AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GE(source->pitch(), 0.6f);
    EXPECT_LE(source->pitch(), 1.1f);
    EXPECT_NE(source->pitch(), 1.0f) << "the salvo drew a pitch";
    release(bubbles::kShootButton);
    EXPECT_FALSE(source->isPlaying());
    frames(40);
    EXPECT_EQ(bubbles(), 16) << "no salvo after the release";

    // The bubbles fly off the muzzle and stay within the turret's spread.
    const pl::Vec3 muzzle = engine->find(bubbles::kFirePoint)->position();
    for (pl::GameObject* b : engine->findAllWithTag("bubble"))
        EXPECT_GT(pl::distance(b->position(), muzzle), 0.5f);

    tap("BaloncukRenk1");
    auto* turret = engine->find(bubbles::kTurret)->getComponent<Turret>();
    EXPECT_EQ(turret->mtrl->color(), pl::Color(1, 0.35f, 0.45f, 0.6f));
    // This compares the material object itself, not its colour: the bubbles share the turret's
    // material, so one tap recolours those already in the air.
    for (pl::GameObject* b : engine->findAllWithTag("bubble"))
        EXPECT_EQ(b->getComponent<pl::MeshRenderer>()->sharedMaterial(), turret->mtrl);

    tap(bubbles::kClearButton);
    EXPECT_EQ(bubbles(), 0);
    tap(bubbles::kCloseButton);
    EXPECT_FALSE(engine->find(bubbles::kPanel));
    EXPECT_TRUE(engine->find(garaj::kPaintPanel));
    EXPECT_TRUE(engine->find(garaj::kTryPanel));
}

TEST_F(Garaj, BubblesRemoveThemselvesAfterTenSeconds) {
    open();
    tap(garaj::kBubblesToggle);
    press(bubbles::kShootButton);
    // The loop ends at the first bubble and gives up after 60 frames, so a turret that does not
    // fire fails the count below instead of hanging the test. Releasing right away keeps it to one
    // salvo.
    for (int i = 0; i < 60 && bubbles() == 0; ++i)
        frames(1);
    release(bubbles::kShootButton);
    ASSERT_EQ(bubbles(), 8);
    // The clock is read after the release, a little later than the bubbles were made, so they are
    // slightly older than the difference says. Checking at 9.9 s leaves 0.1 s for that, six frames
    // of 1/60 s.
    const double made = engine->time().time();
    while (engine->time().time() < made + 9.9)
        frames(1);
    EXPECT_EQ(bubbles(), 8);
    frames(18);  // 10.2 s
    EXPECT_EQ(bubbles(), 0);
}

TEST_F(Garaj, TheBurstButtonFlashesTheShockwaveForFourSeconds) {
    open();
    // The effect starts switched off, so it needs findAny(); find() passes over inactive objects.
    pl::GameObject* fx = engine->findAny(bubbles::kShockwaveFX);
    ASSERT_TRUE(fx);
    EXPECT_FALSE(fx->activeSelf());
    tap(garaj::kBubblesToggle);
    tap(bubbles::kBurstButton);
    EXPECT_TRUE(fx->activeSelf());
    auto* light = engine->findAny(bubbles::kShockwaveLight)->getComponent<pl::Light>();
    EXPECT_GT(light->intensity, 7.5f);
    // The counts include the frame in which the tap lands: 1 + 59 = 60 frames is 1 s, 175 more
    // make 235 or 3.92 s, and 10 more make 245 or 4.08 s. The last two checks thus lie on either
    // side of the 4-second end.
    frames(59);  // 1 s into the burst
    EXPECT_NEAR(light->intensity, 4, 0.2f);
    EXPECT_FLOAT_EQ(light->range, 12);
    frames(175);  // 3.9 s
    EXPECT_TRUE(fx->activeSelf());
    frames(10);  // 4.1 s
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_FLOAT_EQ(light->intensity, 0);
}

TEST_F(Garaj, DraggingTurnsTheCar) {
    open();
    pl::GameObject* car = engine->find(garaj::kCar);
    ASSERT_TRUE(car);
    const float before = car->eulerAngles().y;
    input->feedTouch(1, pl::TouchPhase::Began, 540, 1500);
    frames(1);
    // Each 20-pixel step gets a frame of its own, so the drag arrives as ten movements, from 540
    // to 740. The touch then ends at 740 and adds no movement of its own.
    for (int i = 1; i <= 10; ++i) {
        input->feedTouch(1, pl::TouchPhase::Moved, 540.0f + 20 * i, 1500);
        frames(1);
    }
    input->feedTouch(1, pl::TouchPhase::Ended, 740, 1500);
    frames(1);
    EXPECT_GT(std::fabs(car->eulerAngles().y - before), 5.0f);
}

TEST_F(Garaj, TheBackButtonLoadsTheFirstScene) {
    open();
    tap(garaj::kBackButton);
    frames(1);
    EXPECT_EQ(engine->activeSceneName(), "SampleScene");
    // findAny() also sees inactive objects, so this shows that the garage is gone and not just
    // hidden.
    EXPECT_FALSE(engine->findAny(garaj::kManager));
}

TEST_F(Garaj, SpeaksEnglishAndEveryBubbleSwatchTakesItsOwnPress) {
    open();
    tap(garaj::kBubblesToggle);
    // Every text the garage shows, the bubbles panel's included, is in English.
    const char* const turkish[] = {"Geri", "Garaj", "Baloncuk", "Ates", "Temizle", "Patlat"};
    std::vector<std::string> shown;
    for (pl::GameObject* root : engine->rootObjects())
        for (const pl::Text* t : root->getComponentsInChildren<pl::Text>())
            if (t->gameObject().activeInHierarchy()) shown.push_back(t->text);
    // Without a minimum count, an empty list would pass the search for Turkish words below.
    EXPECT_GE(shown.size(), 5u);
    for (const std::string& text : shown)
        for (const char* word : turkish)
            EXPECT_EQ(text.find(word), std::string::npos) << "\"" << text << "\"";
    for (const char* english : {"Back", "Garage", "Fire!", "Clear", "Boom!"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), english), shown.end()) << english;
    // A press anywhere on a swatch reaches the swatch: nothing lies over it.
    for (int i = 0; i < bubbles::kColourButtonCount; ++i) {
        pl::GameObject* swatch = engine->find(bubbles::kColourButtonPrefix + std::to_string(i));
        ASSERT_TRUE(swatch);
        const auto c = swatch->getComponent<pl::RectTransform>()->screenCorners();
        for (const pl::Vec2 corner : c) {
            // Moves each corner a tenth of the way to the centre, to stay clear of the edge. On a
            // square from 0 to 100 the centre is 50, so the corner at 0 is probed at 5 and the one
            // at 100 at 95.
            const pl::Vec2 inside = corner + ((c[0] + c[2]) * 0.5f - corner) * 0.1f;
            EXPECT_EQ(pl::UiEvents::raycast(*engine, inside), swatch) << "swatch " << i;
        }
    }
}

TEST_F(Garaj, TwoSticksDriveTheCarEachKnobInItsOwnDirectionAndTheStarSpins) {
    open();
    pl::GameObject& car = *engine->find(garaj::kCar);
    const pl::Vec3 start = car.position();
    auto knobOf = [&](const char* stick) {
        return engine->find(stick)->child(0)->getComponent<pl::RectTransform>()->anchoredPosition();
    };
    // The drive stick pushed up and to the side: its knob moves up only, the car drives on.
    const pl::Vec2 drive = centreOf(garaj::kDriveStick);
    input->feedTouch(3, pl::TouchPhase::Began, drive.x, drive.y);
    frames(1);
    input->feedTouch(3, pl::TouchPhase::Moved, drive.x + 60, drive.y + 300);
    frames(1);
    // The touch also went 60 pixels sideways; the drive knob must drop that part entirely, hence
    // the exact zero.
    EXPECT_EQ(knobOf(garaj::kDriveStick).x, 0);
    EXPECT_GT(knobOf(garaj::kDriveStick).y, 10);
    frames(60);
    const float driven = pl::distance(car.position(), start);
    EXPECT_GT(driven, 0.5f);
    EXPECT_LE(driven, 1.5f + 1e-3f) << "the car stays near its place";
    input->feedTouch(3, pl::TouchPhase::Ended, drive.x + 60, drive.y + 300);
    frames(2);
    EXPECT_EQ(knobOf(garaj::kDriveStick), pl::Vec2{});

    // The steer stick pushed sideways and up: its knob moves sideways only, the car turns.
    const pl::Quat heading = car.rotation();
    const pl::Vec2 steer = centreOf(garaj::kSteerStick);
    input->feedTouch(4, pl::TouchPhase::Began, steer.x, steer.y);
    frames(1);
    input->feedTouch(4, pl::TouchPhase::Moved, steer.x + 300, steer.y + 60);
    frames(30);
    EXPECT_EQ(knobOf(garaj::kSteerStick).y, 0);
    EXPECT_GT(knobOf(garaj::kSteerStick).x, 10);
    // The dot product of two rotations is the cosine of half the angle between them, so a value
    // below 0.999 means a turn of more than about 5 degrees. The absolute value is needed because
    // a quaternion and its negative are the same rotation.
    EXPECT_LT(std::fabs(pl::dot(car.rotation(), heading)), 0.999f) << "the car turned";
    input->feedTouch(4, pl::TouchPhase::Ended, steer.x + 300, steer.y + 60);
    frames(1);

    // The star spins in the screen's plane and pulses.
    pl::GameObject& star = *engine->find(garaj::kStar);
    const pl::Quat spin = star.rotation();
    const pl::Vec3 size = star.localScale();
    frames(60);
    EXPECT_LT(std::fabs(pl::dot(star.rotation(), spin)), 0.999f);
    EXPECT_GT(std::fabs(star.localScale().x - size.x), 0.01f) << "the star pulses";
}
