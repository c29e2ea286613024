/*
 * Feeds the sound of our own mixer to the device that SDL_mixer opens, through its music hook.
 * open() starts SDL audio, then the device, then the hook, and undoes the earlier steps when a
 * later one fails; the destructor takes them down in reverse. Once hooked, fill() runs on the
 * audio thread while the other methods change the same mixer_, so they all take mutex_ around it.
 */
#include "platform/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/recording_backend.h"
#include "platform/core/log.h"

namespace pl {

namespace {
constexpr int kRate = 48000;
// At 48000 Hz a block of 1024 frames lasts about 21 ms.
constexpr int kChunkFrames = 1024;
}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open(Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.write(std::string("audio: SDL audio did not start: ") + SDL_GetError());
        return nullptr;
    }
    // No format changes allowed: SDL converts our float stereo to what the device takes.
    if (Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, 2, kChunkFrames, nullptr, 0) != 0) {
        log.write(std::string("audio: no audio device opened: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // fill() treats the stream as pairs of floats, so any other layout has to be refused here.
    // Only the rate may differ from the request.
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_F32SYS || channels != 2) {
        log.write("audio: the audio device did not take 32-bit float stereo");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Built with the rate the device reports, since the mixer derives each voice's speed from it.
    std::unique_ptr<SdlMixerBackend> b(new SdlMixerBackend(rate));
    // The hook keeps the bare address; returning the unique_ptr does not move the object it points
    // to.
    Mix_HookMusic(&SdlMixerBackend::fill, b.get());
    log.write("audio: playing through " + std::string(SDL_GetCurrentAudioDriver()) + " at " +
              std::to_string(rate) + " Hz");
    return b;
}

SdlMixerBackend::~SdlMixerBackend() {
    // Has to come first: the members fill() uses are destroyed right after this body.
    Mix_HookMusic(nullptr, nullptr);  // waits for a running fill to end
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::fill(void* self, unsigned char* stream, int bytes) {
    auto* b = static_cast<SdlMixerBackend*>(self);
    // A frame is two 4-byte floats, so 8192 bytes make 1024 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    {
        std::lock_guard lock(b->mutex_);
        b->mixer_.mix(reinterpret_cast<float*>(stream), frames);
    }
    b->framesMixed_ += static_cast<std::uint64_t>(frames);
}

void SdlMixerBackend::start(const VoiceStart& voice) {
    std::lock_guard lock(mutex_);
    mixer_.start(voice);
}

void SdlMixerBackend::stop(VoiceId id, bool finished, const AudioStamp&) {
    // A voice that reached its end on the service's clock may still have its last buffer to
    // play here; the mixer drops it itself when it gets there.
    if (finished) return;
    std::lock_guard lock(mutex_);
    mixer_.stop(id);
}

void SdlMixerBackend::update(VoiceId id, float volume, float pitch, bool muted, bool loop) {
    std::lock_guard lock(mutex_);
    mixer_.update(id, volume, pitch, muted, loop);
}

void SdlMixerBackend::seek(VoiceId id, double seconds) {
    std::lock_guard lock(mutex_);
    mixer_.seek(id, seconds);
}

void SdlMixerBackend::setPaused(bool paused, const AudioStamp&) {
    std::lock_guard lock(mutex_);
    mixer_.setPaused(paused);
}

void SdlMixerBackend::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    mixer_.setMasterVolume(volume);
}

double SdlMixerBackend::position(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return mixer_.position(id);
}

std::size_t SdlMixerBackend::voiceCount() const {
    std::lock_guard lock(mutex_);
    return mixer_.voiceCount();
}

std::unique_ptr<AudioBackend> openAudioBackend(Log& log) {
    // A failed open() has already shut down what it started, so the fallback can simply take over.
    if (auto device = SdlMixerBackend::open(log)) return device;
    log.write("audio: recording what plays instead of playing it");
    return std::make_unique<RecordingBackend>();
}

}  // namespace pl
