#include "platform/audio/sdl_audio_backend.h"

#include <SDL.h>

#include "platform/audio/recording_backend.h"
#include "platform/core/log.h"

namespace pl {

namespace {
constexpr int kRate = 48000;
constexpr int kChunkFrames = 1024;
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.write(std::string("audio: SDL audio did not start: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend(kRate));
    // No format changes allowed: SDL converts our float stereo to what the device takes. The
    // device opens paused, so nothing is pulled before it is started below.
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kChunkFrames;
    want.callback = &SdlAudioBackend::fill;
    want.userdata = b.get();
    SDL_AudioSpec have{};
    b->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (b->device_ == 0) {
        log.write(std::string("audio: no audio device opened: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(b->device_, 0);
    log.write("audio: playing through " + std::string(SDL_GetCurrentAudioDriver()) + " at " +
              std::to_string(kRate) + " Hz");
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ == 0) return;       // it never opened
    SDL_CloseAudioDevice(device_);  // waits for a running fill to end
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::fill(void* self, unsigned char* stream, int bytes) {
    auto* b = static_cast<SdlAudioBackend*>(self);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    {
        std::lock_guard lock(b->mutex_);
        b->mixer_.mix(reinterpret_cast<float*>(stream), frames);
    }
    b->framesMixed_ += static_cast<std::uint64_t>(frames);
}

void SdlAudioBackend::start(const VoiceStart& voice) {
    std::lock_guard lock(mutex_);
    mixer_.start(voice);
}

void SdlAudioBackend::stop(VoiceId id, bool finished, const AudioStamp&) {
    // A voice that reached its end on the service's clock may still have its last buffer to
    // play here; the mixer drops it itself when it gets there.
    if (finished) return;
    std::lock_guard lock(mutex_);
    mixer_.stop(id);
}

void SdlAudioBackend::update(VoiceId id, float volume, float pitch, bool muted, bool loop) {
    std::lock_guard lock(mutex_);
    mixer_.update(id, volume, pitch, muted, loop);
}

void SdlAudioBackend::seek(VoiceId id, double seconds) {
    std::lock_guard lock(mutex_);
    mixer_.seek(id, seconds);
}

void SdlAudioBackend::setPaused(bool paused, const AudioStamp&) {
    std::lock_guard lock(mutex_);
    mixer_.setPaused(paused);
}

void SdlAudioBackend::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    mixer_.setMasterVolume(volume);
}

double SdlAudioBackend::position(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return mixer_.position(id);
}

std::size_t SdlAudioBackend::voiceCount() const {
    std::lock_guard lock(mutex_);
    return mixer_.voiceCount();
}

std::unique_ptr<AudioBackend> openAudioBackend(Log& log) {
    if (auto device = SdlAudioBackend::open(log)) return device;
    log.write("audio: recording what plays instead of playing it");
    return std::make_unique<RecordingBackend>();
}

}  // namespace pl
