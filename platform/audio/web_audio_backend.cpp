#include "platform/audio/web_audio_backend.h"

#include <emscripten/emscripten.h>

#include "platform/core/log.h"

namespace {

// Makes the context and the node; returns the output rate, 0 without Web Audio. The node asks
// pellora_audio_fill for each block; the context resumes on the page's first gesture.
EM_JS(int, webAudioOpen, (void* backend, int blockFrames), {
    const AudioContextClass = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!AudioContextClass) return 0;
    const ctx = new AudioContextClass();
    const node = ctx.createScriptProcessor(blockFrames, 0, 2);
    const bytes = blockFrames * 4;
    const left = _malloc(bytes);
    const right = _malloc(bytes);
    node.onaudioprocess = function(e) {
        const out = e.outputBuffer;
        const frames = out.length;
        if (frames > blockFrames) return;
        _pellora_audio_fill(backend, left, right, frames);
        out.getChannelData(0).set(HEAPF32.subarray(left >> 2, (left >> 2) + frames));
        out.getChannelData(1).set(HEAPF32.subarray(right >> 2, (right >> 2) + frames));
    };
    node.connect(ctx.destination);
    const resume = function() {
        if (ctx.state !== 'suspended') return;
        ctx.resume().then(function() {
            console.log('audio: started by the first touch');
        });
    };
    for (const type of ['pointerdown', 'touchend', 'keydown', 'click'])
        document.addEventListener(type, resume, {capture : true});
    Module.pelloraAudio = {ctx : ctx, node : node, left : left, right : right, backend : backend};
    return ctx.sampleRate | 0;
});

EM_JS(void, webAudioClose, (void* backend), {
    const a = Module.pelloraAudio;
    if (!a || a.backend !== backend) return;
    a.node.onaudioprocess = null;
    a.node.disconnect();
    a.ctx.close();
    _free(a.left);
    _free(a.right);
    Module.pelloraAudio = null;
});

constexpr int kBlockFrames = 2048;  // about 43 ms at 48 kHz: what a busy main thread can keep up

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void pellora_audio_fill(pl::WebAudioBackend* backend, float* left,
                                                        float* right, int frames) {
    backend->fill(left, right, frames);
}

namespace pl {

std::unique_ptr<WebAudioBackend> WebAudioBackend::open(Log& log) {
    // The rate is known only once the context exists; the node starts pulling later, when the
    // context runs, so the backend can be made first and handed to it.
    std::unique_ptr<WebAudioBackend> backend(new WebAudioBackend(48000));
    const int rate = webAudioOpen(backend.get(), kBlockFrames);
    if (rate <= 0) {
        log.write("audio: this browser has no Web Audio; the app plays silently");
        return nullptr;
    }
    if (rate != 48000) backend->mixer_ = VoiceMixer(rate);
    log.write("audio: Web Audio at " + std::to_string(rate) +
              " Hz, waiting for the first touch to start");
    return backend;
}

WebAudioBackend::~WebAudioBackend() {
    webAudioClose(this);
}

void WebAudioBackend::fill(float* left, float* right, int frames) {
    interleaved_.resize(static_cast<std::size_t>(frames) * 2);
    mixer_.mix(interleaved_.data(), frames);
    for (int i = 0; i < frames; ++i) {
        left[i] = interleaved_[static_cast<std::size_t>(i) * 2];
        right[i] = interleaved_[static_cast<std::size_t>(i) * 2 + 1];
    }
}

}  // namespace pl
