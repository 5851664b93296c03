#include "app/web/WebAudioOut.h"

#include <emscripten.h>

#include <vector>

#include "app/desktop/ClipSynth.h"

// The context and the voices live on the JavaScript side (Module.hexwestAudio); the page
// resumes the context on the first pointer press (see web/hexwest-page.js).
// JavaScript inside: clang-format would break it.
// clang-format off
EM_JS(int, hw_audio_rate, (), {
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return 0;
    try {
        // The page makes it while the game downloads (hexwest-page.js).
        const ctx = Module.hexwestAudioContext || new Ctx();
        delete Module.hexwestAudioContext;
        // Every voice goes through one limiter, so a crowd fighting never clips the speaker.
        const limiter = ctx.createDynamicsCompressor();
        limiter.threshold.value = -3;
        limiter.knee.value = 0;
        limiter.ratio.value = 20;
        limiter.attack.value = 0.002;
        limiter.release.value = 0.2;
        limiter.connect(ctx.destination);
        Module.hexwestAudio = {ctx : ctx, out : limiter, clips : {}, voices : {}, byClip : {}, next : 1};
        return ctx.sampleRate | 0;
    } catch (e) {
        return 0;
    }
});
EM_JS(void, hw_audio_clip, (const char* name, const float* samples, int count, int rate), {
    const a = Module.hexwestAudio;
    const buffer = a.ctx.createBuffer(1, count, rate);
    buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
    a.clips[UTF8ToString(name)] = buffer;
});
EM_JS(int, hw_audio_start, (const char* name, float volume, int loop, int perClip), {
    const a = Module.hexwestAudio;
    const clip = UTF8ToString(name);
    const buffer = a.clips[clip];
    if (!buffer || (!loop && a.ctx.state !== "running")) return 0;
    // No clip sounds more than perClip times at once: its oldest one-shot gives way.
    const same = a.byClip[clip] || (a.byClip[clip] = []);
    if (!loop && same.length >= perClip) {
        const oldest = same.shift();
        const old = a.voices[oldest];
        delete a.voices[oldest];
        try {
            if (old) old.stop();
        } catch (e) {
        }
    }
    const source = a.ctx.createBufferSource();
    const gain = a.ctx.createGain();
    source.buffer = buffer;
    source.loop = !!loop;
    gain.gain.value = volume;
    source.connect(gain).connect(a.out);
    const id = a.next++;
    a.voices[id] = source;
    same.push(id);
    source.onended = function() {
        delete a.voices[id];
        const at = same.indexOf(id);
        if (at >= 0) same.splice(at, 1);
    };
    source.start();
    return id;
});
EM_JS(void, hw_audio_stop, (int id), {
    const a = Module.hexwestAudio;
    const source = a && a.voices[id];
    if (!source) return;
    delete a.voices[id];
    try {
        source.stop();
    } catch (e) {
    }
});
// clang-format on

namespace web {
namespace {
// As the desktop's mixer: a crowd's blows past this many add only noise.
constexpr int kMaxVoicesPerClip = 5;
}  // namespace

WebAudioOut::WebAudioOut() : rate_(hw_audio_rate()) {}

engine::AudioOut::Voice WebAudioOut::Start(std::string_view clip, float volume, bool loop) {
    if (rate_ <= 0) return kNoVoice;
    if (made_.find(clip) == made_.end()) {
        const std::string name(clip);
        const std::vector<float> samples = desktop::ClipSynth::Render(clip, rate_);
        if (samples.empty()) return kNoVoice;
        hw_audio_clip(name.c_str(), samples.data(), static_cast<int>(samples.size()), rate_);
        made_.insert(name);
    }
    return static_cast<Voice>(
        hw_audio_start(std::string(clip).c_str(), volume, loop ? 1 : 0, kMaxVoicesPerClip));
}

void WebAudioOut::Stop(Voice voice) {
    if (voice != kNoVoice) hw_audio_stop(static_cast<int>(voice));
}

}  // namespace web
