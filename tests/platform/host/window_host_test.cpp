// The window host on SDL's offscreen video driver (an EGL-backed window with no display).
// Events are pushed into SDL's queue as a desk would send them.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/audio.h"
#include "platform/audio/recording_backend.h"
#include "platform/core/engine.h"
#include "platform/host/window_host.h"
#include "platform/input/input.h"
#include "platform/render/gl/gl_renderer.h"

namespace pl {
namespace {

// Hears the application's pause hook.
class PauseEar : public ComponentOf<PauseEar> {
    PL_COMPONENT("PauseEar");

  public:
    std::vector<bool> heard;
    void onApplicationPause(bool paused) override { heard.push_back(paused); }
};

// Opens a new engine and window for each test. Input goes in as SDL events through the helpers
// below, and comes out through the Input service once a frame has run.
class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL picks its video driver when video starts, so the variable has to be set before the
        // window is opened.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine.log().setStderr(false);
        // The engine owns the service; this pointer only borrows it and is good for as long as the
        // engine lives.
        input = &engine.addSystemService(std::make_unique<Input>(engine.log()));
        WindowOptions o;
        // Keeps the window at 540 x 1170 whatever the display, since the tests below work out
        // positions from that size.
        o.fitToDisplay = false;
        o.vsync = false;
        o.msaaSamples = 0;
        host = std::make_unique<WindowHost>(engine, o);
        // A skip raised in SetUp also keeps the test body from running, so the tests may take an
        // open window for granted.
        if (!host->open()) GTEST_SKIP() << "no offscreen SDL window with GL here";
    }

    // SDL copies the event into its queue, so a local one will do. It returns 1 when queued, 0
    // when a filter dropped it and a negative number on error.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    // Positions are SDL's: pixels from the top left, with y growing downwards.
    void mouseButton(bool down, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    // The relative motion is given by hand because SDL does not work it out for pushed events; a
    // drag needs dx and dy to agree with the positions.
    void mouseMove(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        push(e);
    }
    // Only the key symbol is filled in. The modifier field stays zero, so a held Ctrl is told by
    // its own key event alone.
    void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    // SDL carries the turn twice, in whole steps and as a fraction; a turn of 0.5 would leave y at
    // 0 and show only in preciseY.
    void wheel(float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = static_cast<Sint32>(y);
        e.wheel.preciseY = y;
        push(e);
    }
    // Finger positions are fractions of the pad from 0 to 1, not pixels.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 77;  // no such device: a touchpad as far as the host can tell
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    // Pumps the events, then runs one frame.
    void frame() {
        // Pumping first lets the frame that follows see the events just pushed.
        host->pumpEvents();
        engine.frame(1.0f / 60);
    }

    Engine engine;
    Input* input = nullptr;
    // Declared after the engine, so it is destroyed before the engine it refers to.
    std::unique_ptr<WindowHost> host;
};

TEST_F(Window, OpensPortraitAndPresentsFrames) {
    EXPECT_EQ(engine.screen().width, 540);
    EXPECT_EQ(engine.screen().height, 1170);
    frame();
    EXPECT_GT(host->firstFrameMilliseconds(), 0);
    ASSERT_NE(host->glRenderer(), nullptr);
    EXPECT_EQ(host->glRenderer()->frameWidth(), 540);
}

TEST_F(Window, MouseIsTouchZeroWithTheOriginAtTheBottomLeft) {
    mouseButton(true, SDL_BUTTON_LEFT, 100, 170);
    frame();
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->touch(0).fingerId, 0);
    EXPECT_EQ(input->touch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(input->touch(0).position.x, 100);
    // SDL counts y from the top and touches count from the bottom: 1170 - 170 = 1000.
    EXPECT_FLOAT_EQ(input->touch(0).position.y, 1000);
    EXPECT_TRUE(input->getMouseButton(0));
    mouseButton(false, SDL_BUTTON_LEFT, 100, 170);
    frame();
    EXPECT_EQ(input->touch(0).phase, TouchPhase::Ended);
}

TEST_F(Window, CtrlWheelPinchesWithTwoTouchesThatSpreadApart) {
    // Puts the pointer in the middle of the 540 x 1170 window, which leaves both touches room to
    // spread.
    mouseMove(270, 585, 0, 0);
    key(SDLK_LCTRL, true);
    wheel(1);
    frame();
    ASSERT_EQ(input->touchCount(), 2);
    const float d0 = (input->touch(0).position - input->touch(1).position).length();
    wheel(3);
    frame();
    ASSERT_EQ(input->touchCount(), 2);
    const float d1 = (input->touch(0).position - input->touch(1).position).length();
    EXPECT_GT(d1, d0 * 1.2f);
    key(SDLK_LCTRL, false);
    frame();
    // The lifted touches are still listed for one frame as Ended, and are gone in the next.
    for (const Touch& t : input->touches())
        EXPECT_EQ(t.phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(input->touchCount(), 0);
}

TEST_F(Window, TwoTouchpadFingersPinchOneIsOnlyTheMouse) {
    finger(SDL_FINGERDOWN, 501, 0.4f, 0.5f);
    frame();
    EXPECT_EQ(input->touchCount(), 0) << "one finger on the pad moves the pointer";
    finger(SDL_FINGERDOWN, 502, 0.6f, 0.5f);
    frame();
    ASSERT_EQ(input->touchCount(), 2);
    EXPECT_FLOAT_EQ(input->touch(0).position.x, 0.4f * 540);
    EXPECT_FLOAT_EQ(input->touch(0).position.y, 0.5f * 1170);
    finger(SDL_FINGERMOTION, 502, 0.8f, 0.5f);
    frame();
    const float spread = (input->touch(0).position - input->touch(1).position).length();
    // The fingers are now at 0.4 and 0.8 of the width and level with each other, so they are 0.4 *
    // 540 = 216 px apart.
    EXPECT_NEAR(spread, 0.4f * 540, 0.5f);
    // Finger 502 is still down here, yet both touches must end.
    finger(SDL_FINGERUP, 501, 0.4f, 0.5f);
    frame();
    for (const Touch& t : input->touches())
        EXPECT_EQ(t.phase, TouchPhase::Ended) << "the gesture ends with its first lifted finger";
}

TEST_F(Window, WheelWithoutCtrlMakesNoTouches) {
    wheel(2);
    frame();
    EXPECT_EQ(input->touchCount(), 0);
}

TEST_F(Window, ArrowKeysFeedTheAxes) {
    // One arrow and one letter key, so both sets of keys are covered, each on its own axis.
    key(SDLK_LEFT, true);
    key(SDLK_w, true);
    frame();
    EXPECT_EQ(input->getAxis("Horizontal"), -1);
    EXPECT_EQ(input->getAxis("Vertical"), 1);
    key(SDLK_LEFT, false);
    frame();
    EXPECT_EQ(input->getAxis("Horizontal"), 0);
}

TEST_F(Window, RightDragTurnsTheSimulatedGyroscope) {
    float yaw = 0, pitch = 0;
    host->onGyroDrag([&](float dx, float dy) {
        yaw += dx;
        pitch += dy;
    });
    mouseMove(200, 200, 0, 0);
    mouseMove(240, 180, 40, -20);  // no button: no turn
    frame();
    EXPECT_EQ(yaw, 0);
    mouseButton(true, SDL_BUTTON_RIGHT, 240, 180);
    mouseMove(280, 160, 40, -20);
    frame();
    EXPECT_FLOAT_EQ(yaw, 10);   // 40 px at 0.25 degrees per pixel
    // SDL's y grows downwards, so -20 px at 0.25 degrees per pixel is -5, and the sign is turned
    // to give 5.
    EXPECT_FLOAT_EQ(pitch, 5);  // dragging up tilts up
    EXPECT_EQ(input->touchCount(), 0) << "the right button is not a touch";
}

// Addresses the event to the window whose GL context is current on this thread, so the host must
// already be open.
void windowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST_F(Window, AMinimisedWindowPausesTheAppAndDrawsNothingUntilShown) {
    // Shown again by either of the events a desk sends, with the sound on or switched off in
    // the app before.
    const struct {
        Uint8 away, back;
        bool soundOff;
    } cases[] = {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, false},
                 {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, false},
                 {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, true}};
    Audio& audio = engine.addSystemService(
        std::make_unique<Audio>(engine, std::make_unique<RecordingBackend>()));
    PauseEar& ear = engine.createObject("Ear").addComponent<PauseEar>();
    for (const auto& c : cases) {
        // The trace number is the event times ten, plus one when the sound was off, which tells
        // the first and third cases apart.
        SCOPED_TRACE(static_cast<int>(c.away) * 10 + c.soundOff);
        // One ear serves all the cases, so what it heard in the case before has to go.
        ear.heard.clear();
        audio.setPaused(c.soundOff);
        // Also proves that the window is back to drawing after the case before.
        ASSERT_EQ(host->step(), WindowHost::Step::Frame);
        const auto frames = engine.time().frameCount();

        windowEvent(c.away);
        // The first step takes in the event; the later ones check that the host stays paused and
        // does not send the hook again, as the single true below shows.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(host->step(), WindowHost::Step::Minimised);
        EXPECT_EQ(engine.time().frameCount(), frames) << "a frame ran while minimised";
        EXPECT_TRUE(host->minimised());
        EXPECT_TRUE(engine.applicationPaused());
        EXPECT_TRUE(audio.paused());
        EXPECT_EQ(ear.heard, std::vector<bool>{true});

        windowEvent(c.back);
        // The same step that takes in the event also runs a frame, so the count goes up by exactly
        // one.
        EXPECT_EQ(host->step(), WindowHost::Step::Frame);
        EXPECT_EQ(engine.time().frameCount(), frames + 1);
        EXPECT_FALSE(engine.applicationPaused());
        // In the third case the sound was off beforehand, so it must still be off after the window
        // returns.
        EXPECT_EQ(audio.paused(), c.soundOff) << "the app's own sound switch is kept";
        EXPECT_EQ(ear.heard, (std::vector<bool>{true, false}));
    }
}

TEST_F(Window, WithoutVsyncTheFramesArePacedBySleeping) {
    // This window was opened with vsync off, as a display without a swap interval gives.
    EXPECT_TRUE(host->pacedBySleep());
}

}  // namespace
}  // namespace pl
