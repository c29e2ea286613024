// The SDL audio device on SDL's dummy driver, which plays in real time with no sound card.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/audio_source.h"
#include "platform/audio/recording_backend.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/core/engine.h"

using namespace pl;

namespace {

// The sample count is seconds times 22050, cut to a whole number, so 0.3 s gives about 6615 mono
// samples.
AudioClipPtr beep(float seconds) {
    std::vector<float> s(static_cast<std::size_t>(seconds * 22050));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.3f * std::sin(static_cast<float>(i) * 0.2f);
    return AudioClip::fromSamples("beep", std::move(s), 1, 22050);
}

// Waits up to `seconds` of real time for `done`.
template <class F>
bool waitFor(F done, double seconds) {
    // The limit is on the steady clock, so a change of the system time can't cut the wait short or
    // stretch it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the clock, so one that already holds returns without a sleep
    // and a generous limit costs time just when the test fails.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(SdlAudioBackend, PlaysAClipOnTheDummyDriver) {
    // SDL reads the variable when its audio starts, so it has to be set before open. The last
    // argument overwrites a value from the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log log;
    log.setStderr(false);
    LogCapture capture(log);
    auto device = SdlAudioBackend::open(log);
    if (!device) GTEST_SKIP() << "SDL audio did not open here: " << capture.lines().front();
    EXPECT_TRUE(capture.contains("audio: playing through dummy"));
    VoiceStart v;
    v.id = 7;
    v.clip = beep(0.3f);
    // At pitch 2 the 0.3 s clip runs out after about 0.15 s of real time.
    v.pitch = 2.0f;
    device->start(v);
    ASSERT_TRUE(waitFor([&] { return device->position(7) > 0.02; }, 30.0))
        << "the device never pulled the voice";
    EXPECT_GT(device->framesMixed(), 0u);
    ASSERT_TRUE(waitFor([&] { return device->voiceCount() == 0; }, 30.0))
        << "the voice did not reach its end";
    device.reset();
}

TEST(SdlAudioBackend, ServesTheAudioServiceAndItsPause) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine engine;
    engine.log().setStderr(false);
    auto device = SdlAudioBackend::open(engine.log());
    if (!device) GTEST_SKIP() << "SDL audio did not open here";
    // Ownership moves into the Audio service on the next line. This plain pointer stays usable
    // while the engine keeps that service.
    SdlAudioBackend* raw = device.get();
    Audio& audio = engine.addSystemService(std::make_unique<Audio>(engine, std::move(device)));
    GameObject& o = engine.createObject("speaker");
    auto& s = o.addComponent<AudioSource>();
    s.setClip(beep(5.0f));
    s.play();
    // The source hands out no id here; 1 is the id the service gives its first voice.
    ASSERT_TRUE(waitFor([&] { return raw->position(1) > 0.01; }, 30.0));
    audio.setPaused(true);  // waits for a fill under way: they share the mixer's lock
    const double held = raw->position(1);
    // Counted, not timed: the device goes on pulling (silence) while the voice holds.
    const std::uint64_t mixed = raw->framesMixed();
    ASSERT_TRUE(waitFor([&] { return raw->framesMixed() > mixed + 4096; }, 30.0));
    EXPECT_EQ(raw->position(1), held) << "paused voices hold their place";
    audio.setPaused(false);
    ASSERT_TRUE(waitFor([&] { return raw->position(1) > held; }, 30.0));
    s.stop();
    EXPECT_EQ(raw->voiceCount(), 0u);
}

TEST(SdlAudioBackend, FallsBackToRecordingWhenNoDeviceOpens) {
    // SDL has no driver of this name, so the open fails and the fallback is taken.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Log log;
    log.setStderr(false);
    LogCapture capture(log);
    auto backend = openAudioBackend(log);
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->name(), "recording");
    EXPECT_TRUE(capture.contains("audio: SDL audio did not start: "));
    EXPECT_TRUE(capture.has("audio: recording what plays instead of playing it"));
    // The environment belongs to the whole process, so the dummy driver is put back for tests that
    // run later.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
