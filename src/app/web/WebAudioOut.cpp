/*
 * Plays clips through Web Audio: the first start of a clip renders its samples and copies them
 * into a JavaScript buffer, which later starts reuse. Start returns the id of the new voice, and
 * Stop takes it back. A rate of 0 means that no context could be made; Start then gives up before
 * reaching the functions that use the context unchecked.
 */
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
        const ctx = new Ctx();
        Module.hexwestAudio = {ctx : ctx, clips : {}, voices : {}, next : 1};
        return ctx.sampleRate | 0;
    } catch (e) {
        return 0;
    }
});
// The heap view is indexed in floats, so the byte address is divided by four: 4096 becomes 1024.
// The samples are copied, so the caller may free them afterwards.
EM_JS(void, hw_audio_clip, (const char* name, const float* samples, int count, int rate), {
    const a = Module.hexwestAudio;
    const buffer = a.ctx.createBuffer(1, count, rate);
    buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
    a.clips[UTF8ToString(name)] = buffer;
});
// A one-shot is dropped unless the context is running, while a loop is started anyway. Ids begin
// at 1, leaving 0 for no voice.
EM_JS(int, hw_audio_start, (const char* name, float volume, int loop), {
    const a = Module.hexwestAudio;
    const buffer = a.clips[UTF8ToString(name)];
    if (!buffer || (!loop && a.ctx.state !== "running")) return 0;
    const source = a.ctx.createBufferSource();
    const gain = a.ctx.createGain();
    source.buffer = buffer;
    source.loop = !!loop;
    gain.gain.value = volume;
    source.connect(gain).connect(a.ctx.destination);
    const id = a.next++;
    a.voices[id] = source;
    source.onended = function() { delete a.voices[id]; };
    source.start();
    return id;
});
// A voice that has ended has already removed itself, so a late stop does nothing.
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
    return static_cast<Voice>(hw_audio_start(std::string(clip).c_str(), volume, loop ? 1 : 0));
}

void WebAudioOut::Stop(Voice voice) {
    if (voice != kNoVoice) hw_audio_stop(static_cast<int>(voice));
}

}  // namespace web
