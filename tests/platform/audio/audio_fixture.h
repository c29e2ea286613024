#pragma once
// An engine with the Audio service on a recording backend, and clips made of plain numbers.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/audio/recording_backend.h"
#include "platform/core/engine.h"

namespace pl::test {

// A mono sine of `seconds` at 8 kHz.
inline AudioClipPtr tone(const std::string& name, float seconds, int rate = 8000) {
    std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(rate) + 0.5f));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * std::sin(static_cast<float>(i) * 0.1f);
    return AudioClip::fromSamples(name, std::move(s), 1, rate);
}

struct AudioFixture : ::testing::Test {
    Engine engine;
    RecordingBackend* rec = nullptr;
    Audio* audio = nullptr;

    AudioFixture() {
        engine.log().setStderr(false);
        auto backend = std::make_unique<RecordingBackend>();
        rec = backend.get();
        audio = &engine.addSystemService(std::make_unique<Audio>(engine, std::move(backend)));
    }
    // A source on a new object; set up inside a build scope so that playOnAwake sees the clip.
    AudioSource& source(const std::string& name, AudioClipPtr clip = nullptr,
                        bool playOnAwake = false, GameObject* parent = nullptr) {
        Engine::BuildScope scope(engine);
        GameObject& o = engine.createObject(name, parent);
        auto& s = o.addComponent<AudioSource>();
        s.setClip(std::move(clip));
        s.setPlayOnAwake(playOnAwake);
        return s;
    }
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            engine.frame(dt);
    }
    int count(AudioEventKind kind) const {
        int n = 0;
        for (const auto& e : rec->events())
            n += e.kind == kind;
        return n;
    }
};

}  // namespace pl::test
