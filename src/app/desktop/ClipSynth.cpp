/*
 * Renders a game's music and sound effects from built-in numbers as mono float samples, reading no
 * audio files. Render looks a clip name up in kKnown and calls that entry's function with the
 * sample rate; an unknown name gets a short blip instead. Each clip function makes its own Mixer,
 * adds notes described by a Voice, and takes the samples from Finish, which scales the mix to the
 * clip's peak. The melody alone is mixed as a loop and has an echo, applied after its notes and
 * before Finish. Knows and KnownClips read the same table, so a new entry there reaches lookup and
 * listing together.
 */
#include "app/desktop/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace desktop {

namespace {
constexpr double kTau = 6.283185307179586;

enum class Wave { Sine, Triangle, Pulse, Noise };

// Attack, decay and release are seconds; sustain is the fraction of full level held after the
// decay. The clips fill these fields by position, so reordering them would silently change the
// sounds.
struct Envelope {
    double attack = 0.005, decay = 0.08, sustain = 0.7, release = 0.06;
};

// Filled by position throughout the clips below, in the order wave, duty, amp, envelope, lowpass,
// vibrato, slide. Add new fields at the end, with a default.
struct Voice {
    Wave wave = Wave::Sine;
    // Fraction of the cycle a pulse stays high; the other waves ignore it.
    double duty = 0.5;
    // Matters only relative to the other notes of a clip, because Finish rescales the whole mix to
    // its peak.
    double amp = 0.2;
    Envelope env;
    // Hz of the one-pole low-pass that takes the edge off bright waves; 0 leaves it open.
    double lowpass = 0;
    double vibratoDepth = 0;  // fraction of the pitch
    double slide = 0;         // octaves per second of pitch drift
};

// Equal temperament around note 69 at 440 Hz: twelve steps double the pitch, so 81 gives 880 Hz.
double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Smooths the jump of a pulse edge over one sample, so high notes do not alias into hiss.
double PolyBlep(double t, double dt) {
    // Just after the edge the correction climbs from -1 to 0. With the branch below, which climbs
    // from 0 to 1 just before the edge, it makes both sides of a jump from -1 to 1 meet at 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Level between 0 and 1 at `t` seconds into a note released at `gate`. A zero attack or decay
// never reaches its division, because its branch test then fails.
double EnvelopeAt(const Envelope& e, double t, double gate) {
    double level;
    if (t < e.attack) {
        level = t / e.attack;
    } else if (t < e.attack + e.decay) {
        level = 1.0 - (1.0 - e.sustain) * (t - e.attack) / e.decay;
    } else {
        level = e.sustain;
    }
    if (t > gate) {
        // The release falls from the level reached at the gate, not from sustain, so a note let go
        // early does not jump. For attack 0.001, decay 0.03, sustain 0 and gate 0.005 it starts at
        // 1 - 0.004 / 0.03, about 0.87. Passing a gate later than `t` keeps the recursion one call
        // deep.
        const double held = EnvelopeAt(e, gate, gate + 1.0);
        level = held * std::max(0.0, 1.0 - (t - gate) / e.release);
    }
    return level;
}

// Holds the samples of one clip while notes are summed into it. Add the notes first, then Echo,
// then call Finish once: a note added after Echo would have no repeats, and Finish moves the
// buffer out.
class Mixer {
public:
    Mixer(int rate, double seconds, bool wraps)
        : rate_(rate), wraps_(wraps), out_(static_cast<size_t>(std::lround(seconds * rate)), 0.0f) {}

    // One note: `gate` seconds held, then its release; on a loop the tail wraps to the start.
    void Note(double start, double gate, double midi, const Voice& v) {
        const double length = gate + v.env.release;
        const auto first = static_cast<int64_t>(std::lround(start * rate_));
        const auto count = static_cast<int64_t>(length * rate_);
        // Cycles per sample, so adding it to `phase` once per sample plays the pitch.
        const double dt0 = MidiToHz(midi) / rate_;
        double phase = 0, filtered = 0;
        // One-pole coefficient: 900 Hz at 44100 samples a second gives about 0.12, a heavy
        // smoothing. With the filter open it is 1, and `filtered` simply equals the input.
        const double alpha = v.lowpass > 0 ? 1.0 - std::exp(-kTau * v.lowpass / rate_) : 1.0;
        for (int64_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / rate_;
            double dt = v.slide != 0 ? dt0 * std::exp2(v.slide * t) : dt0;
            // Vibrato runs at 5.5 Hz and waits 0.15 s, so short notes stay steady. Measuring the
            // sine from that moment starts it at zero, which avoids a step in pitch.
            if (v.vibratoDepth > 0 && t > 0.15)
                dt *= 1.0 + v.vibratoDepth * std::sin(kTau * 5.5 * (t - 0.15));
            double s = 0;
            switch (v.wave) {
                case Wave::Sine:
                    s = std::sin(kTau * phase);
                    break;
                case Wave::Triangle:
                    s = 1.0 - 4.0 * std::fabs(phase - 0.5);
                    break;
                case Wave::Pulse: {
                    s = phase < v.duty ? 1.0 : -1.0;
                    s += PolyBlep(phase, dt);
                    // The falling edge sits at `duty`, so the phase is shifted to bring that edge
                    // to 0, and the correction is subtracted because the jump goes down. With duty
                    // 0.25, phase 0.25 becomes 0.
                    s -= PolyBlep(std::fmod(phase + 1.0 - v.duty, 1.0), dt);
                    break;
                }
                case Wave::Noise:
                    // Noise takes no account of the phase, so the note number given to a noise
                    // voice has no effect on its sound.
                    s = Noise();
                    break;
            }
            // Filtering comes before the envelope, so the filter's own lag cannot stretch the
            // attack or leave sound after the release.
            filtered += alpha * (s - filtered);
            Add(first + i, static_cast<float>(filtered * v.amp * EnvelopeAt(v.env, t, gate)));
            // Phase is accumulated rather than computed from `t`, so slide and vibrato bend the
            // pitch without breaking the wave. Dropping the whole cycles keeps it in 0 to 1, as
            // the wave formulas expect.
            phase += dt;
            phase -= std::floor(phase);
        }
    }

    // A soft echo a dotted eighth behind; run round the loop twice so its tail carries over the seam.
    void Echo(double delay, double feedback) {
        const size_t n = out_.size(), d = static_cast<size_t>(delay * rate_);
        // A delay of no samples, or one as long as the clip, leaves the mix as it is.
        if (d == 0 || d >= n) return;
        const std::vector<float> dry = out_;
        const int passes = wraps_ ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass)
            for (size_t i = 0; i < n; ++i) {
                if (!wraps_ && i < d) continue;
                // Going forwards, the delayed sample already carries its own echo, so repeats fade
                // by `feedback` each time. On a loop the first samples read the end of the buffer,
                // which has its echoes only on the second pass. Rebuilding from `dry` keeps that
                // pass from adding the notes twice.
                out_[i] = dry[i] + static_cast<float>(feedback) * out_[(i + n - d) % n];
            }
    }

    std::vector<float> Finish(float peak) {
        float most = 0;
        for (float s : out_) most = std::max(most, std::fabs(s));
        // A silent mix is left alone, as scaling it would divide by zero.
        if (most > 0)
            for (float& s : out_) s *= peak / most;
        if (!wraps_) {
            // No click where a one-shot ends.
            const size_t fade = std::min(out_.size(), static_cast<size_t>(rate_ / 200));
            // Walks back from the last sample, which becomes exactly 0, over 5 ms: 220 samples at
            // a rate of 44100. A loop skips this, since the fade would be heard as a gap at the
            // seam.
            for (size_t i = 0; i < fade; ++i)
                out_[out_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
        return std::move(out_);
    }

private:
    void Add(int64_t i, float s) {
        const auto n = static_cast<int64_t>(out_.size());
        // The second remainder brings a negative index into range too. Without wrapping, samples
        // outside the clip are dropped, so a one-shot must be long enough for its last release.
        if (wraps_) i = ((i % n) + n) % n;
        if (i >= 0 && i < n) out_[static_cast<size_t>(i)] += s;
    }
    double Noise() {
        // The state runs on from note to note, but each Mixer starts from the same value, so a
        // clip renders the same noise each time. Unsigned overflow is intended; the top 53 bits
        // are scaled to -1 up to, but not including, 1.
        noise_ = noise_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(noise_ >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
    }

    int rate_;
    bool wraps_;
    std::vector<float> out_;
    uint64_t noise_ = 0x2545F4914F6CDD1Dull;
};

// Note names to MIDI numbers: "C5", "F#4", "Bb3"; "r" is a rest.
double Midi(const std::string& name) {
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int n = kSteps[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') ++n, ++i;
    if (name[i] == 'b') --n, ++i;
    return 12 * (std::stoi(name.substr(i)) + 1) + n;
}

// The tune: sixteen bars at 120 beats a minute over C, Am, F, G, a bar of eight eighths each.
// Tokens are note/eighths; the last bar leads back into the first.
const char* kLead[16] = {
    "E5/2 G5/2 C6/3 B5/1",      "A5/2 E5/2 C5/4",      "F5/2 A5/2 C6/2 A5/2",      "G5/3 F5/1 E5/2 D5/2",
    "E5/2 G5/2 C6/2 E6/2",      "D6/2 C6/2 A5/4",      "F5/1 G5/1 A5/2 C6/2 A5/2", "G5/6 r/2",
    "C6/2 B5/1 A5/1 G5/2 E5/2", "A5/2 C6/2 E6/4",      "D6/2 C6/2 A5/2 F5/2",      "G5/2 B5/2 D6/4",
    "E6/3 D6/1 C6/2 G5/2",      "A5/2 B5/2 C6/2 E5/2", "F5/2 A5/2 G5/2 F5/1 D5/1", "D5/2 G5/2 B4/2 r/2",
};
const char* kRoots[4] = {"C3", "A2", "F2", "G2"};

// The second take is the same tune with a rounder lead, so a long session does not always
// open on the same timbre.
std::vector<float> Melody(int rate, bool round) {
    constexpr double kEighth = 0.25, kBar = 8 * kEighth;
    Mixer mix(rate, 16 * kBar, true);
    Voice lead = round ? Voice{Wave::Triangle, 0.5, 0.16, {0.01, 0.12, 0.65, 0.1}, 0, 0.006, 0}
                       : Voice{Wave::Pulse, 0.25, 0.11, {0.008, 0.12, 0.6, 0.09}, 2600, 0.004, 0};
    Voice shadow{Wave::Triangle, 0.5, 0.09, {0.01, 0.12, 0.7, 0.09}, 0, 0.004, 0};
    Voice bass{Wave::Triangle, 0.5, 0.3, {0.006, 0.15, 0.55, 0.05}, 900, 0, 0};
    Voice hat{Wave::Noise, 0.5, 0.025, {0.001, 0.03, 0.0, 0.01}, 9000, 0, 0};
    for (int bar = 0; bar < 16; ++bar) {
        const double at = bar * kBar;
        // Split by hand: a string stream would bring the C++ locales into the browser build.
        const std::string line = kLead[bar];
        double slot = 0;
        for (size_t from = line.find_first_not_of(' '); from != std::string::npos;
             from = line.find_first_not_of(' ', from)) {
            // The last token has no blank after it; clamping to the line's size ends the token
            // there and lets the next search finish the loop.
            const size_t to = std::min(line.find(' ', from), line.size());
            const std::string token = line.substr(from, to - from);
            from = to;
            const size_t slash = token.find('/');
            const double eighths = std::stod(token.substr(slash + 1));
            const std::string note = token.substr(0, slash);
            if (note != "r") {
                // Letting go 0.04 s early separates repeated notes. One eighth is held for 0.21 s,
                // and the pulse lead's 0.09 s release then runs 0.05 s into the next note.
                const double gate = eighths * kEighth - 0.04;
                mix.Note(at + slot * kEighth, gate, Midi(note), lead);
                mix.Note(at + slot * kEighth, gate, Midi(note) - 12, shadow);
            }
            // Rests move the slot on as well. Each bar starts from its own index, so a bar that
            // does not add up to eight cannot shift the ones after it.
            slot += eighths;
        }
        const double root = Midi(kRoots[bar % 4]);
        // Root, fifth, octave, fifth, one per beat: C3 gives 48, 55, 60, 55. The hat below falls
        // on the eighths between the beats.
        const double pattern[4] = {root, root + 7, root + 12, root + 7};
        for (int beat = 0; beat < 4; ++beat) mix.Note(at + beat * 2 * kEighth, 0.4, pattern[beat], bass);
        for (int eighth = 1; eighth < 8; eighth += 2) mix.Note(at + eighth * kEighth, 0.005, 60, hat);
    }
    mix.Echo(0.375, 0.22);
    return mix.Finish(0.55f);
}

// Two takes a few semitones apart, so a run of presses does not tick like a clock.
std::vector<float> Click(int rate, double pitch) {
    Mixer mix(rate, 0.12, false);
    mix.Note(0, 0.002, pitch, {Wave::Sine, 0.5, 0.8, {0.0005, 0.03, 0.0, 0.02}, 0, 0, -1.5});
    mix.Note(0, 0.001, 60, {Wave::Noise, 0.5, 0.3, {0.0002, 0.004, 0.0, 0.002}, 6000, 0, 0});
    return mix.Finish(0.7f);
}

std::vector<float> Fanfare(int rate) {
    Mixer mix(rate, 1.6, false);
    Voice lead{Wave::Pulse, 0.25, 0.3, {0.005, 0.08, 0.7, 0.12}, 3500, 0, 0};
    const double steps[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) mix.Note(i * 0.12, 0.1, steps[i], lead);
    // Note renders at once, so changing `lead` here affects only the long top note, which starts
    // at 3 * 0.12 = 0.36 s.
    lead.vibratoDepth = 0.006;
    lead.env.release = 0.35;
    mix.Note(0.36, 0.8, 84, lead);
    Voice pad{Wave::Triangle, 0.5, 0.18, {0.02, 0.2, 0.6, 0.35}, 0, 0, 0};
    for (double n : {60.0, 64.0, 67.0}) mix.Note(0.36, 0.8, n, pad);
    return mix.Finish(0.7f);
}

std::vector<float> LoseTune(int rate) {
    Mixer mix(rate, 1.4, false);
    Voice lead{Wave::Pulse, 0.5, 0.25, {0.01, 0.06, 0.75, 0.06}, 1800, 0, 0};
    const double steps[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) mix.Note(i * 0.26, 0.22, steps[i], lead);
    // The last note sags, the sound of a plan not working out.
    lead.slide = -0.35;
    lead.vibratoDepth = 0.012;
    lead.env.release = 0.2;
    mix.Note(0.78, 0.4, 64, lead);
    Voice bass{Wave::Triangle, 0.5, 0.25, {0.01, 0.1, 0.6, 0.2}, 0, 0, -0.2};
    mix.Note(0.78, 0.4, 40, bass);
    return mix.Finish(0.65f);
}

// The board and the fight: short, dry and pitched apart, so that a busy level reads as a
// texture in which each kind of event can still be picked out.
std::vector<float> MergeChime(int rate) {
    Mixer mix(rate, 0.5, false);
    Voice bell{Wave::Triangle, 0.5, 0.3, {0.002, 0.1, 0.3, 0.2}, 0, 0, 0};
    const double steps[] = {76, 79, 84};
    for (int i = 0; i < 3; ++i) mix.Note(i * 0.06, 0.06, steps[i], bell);
    // Enters together with the third bell note, an octave above it.
    mix.Note(0.12, 0.12, 96, {Wave::Sine, 0.5, 0.15, {0.002, 0.1, 0.2, 0.15}, 0, 0, 0});
    return mix.Finish(0.6f);
}

// One or two notes struck, the most the short sounds of the board and the fight need.
struct Strike {
    double start, gate, midi;
    Voice voice;
};
struct TwoNotes {
    double length;
    Strike a, b;
    float peak;
    // Set when `b` is left empty and must not be played. It stays last so that clips with two
    // notes can omit it.
    bool single = false;
};

std::vector<float> Play(int rate, const TwoNotes& clip) {
    Mixer mix(rate, clip.length, false);
    mix.Note(clip.a.start, clip.a.gate, clip.a.midi, clip.a.voice);
    if (!clip.single) mix.Note(clip.b.start, clip.b.gate, clip.b.midi, clip.b.voice);
    return mix.Finish(clip.peak);
}

constexpr TwoNotes kLift{
    0.14, {0, 0.07, 67, {Wave::Triangle, 0.5, 0.5, {0.002, 0.04, 0.4, 0.05}, 0, 0, 1.6}}, {}, 0.5f, true};
constexpr TwoNotes kBoardPop{
    0.12, {0, 0.03, 79, {Wave::Sine, 0.5, 0.6, {0.001, 0.03, 0.2, 0.05}, 0, 0, 1.0}}, {}, 0.35f, true};
constexpr TwoNotes kTick{
    0.06, {0, 0.01, 88, {Wave::Sine, 0.5, 0.5, {0.0005, 0.02, 0.0, 0.02}, 0, 0, 0}}, {}, 0.25f, true};
constexpr TwoNotes kSet{0.14,
                        {0, 0.05, 72, {Wave::Triangle, 0.5, 0.5, {0.001, 0.04, 0.2, 0.06}, 0, 0, -1.8}},
                        {0, 0.01, 60, {Wave::Noise, 0.5, 0.2, {0.0005, 0.01, 0.0, 0.01}, 2500, 0, 0}},
                        0.5f};
constexpr TwoNotes kWhoosh{0.3,
                           {0, 0.18, 60, {Wave::Noise, 0.5, 0.5, {0.08, 0.1, 0.3, 0.1}, 1800, 0, 0}},
                           {0, 0.12, 55, {Wave::Triangle, 0.5, 0.3, {0.01, 0.1, 0.3, 0.08}, 0, 0, 2.5}},
                           0.5f};
constexpr TwoNotes kThud{0.1,
                         {0, 0.02, 45, {Wave::Sine, 0.5, 0.7, {0.001, 0.04, 0.0, 0.03}, 0, 0, -3}},
                         {0, 0.008, 60, {Wave::Noise, 0.5, 0.3, {0.0005, 0.01, 0.0, 0.01}, 1500, 0, 0}},
                         0.45f};
constexpr TwoNotes kShotPop{0.1,
                            {0, 0.01, 60, {Wave::Noise, 0.5, 0.6, {0.0005, 0.02, 0.0, 0.03}, 4000, 0, 0}},
                            {0, 0.01, 64, {Wave::Pulse, 0.5, 0.2, {0.0005, 0.02, 0.0, 0.02}, 3000, 0, -4}},
                            0.4f};
constexpr TwoNotes kBaseHit{0.2,
                            {0, 0.04, 38, {Wave::Triangle, 0.5, 0.7, {0.001, 0.06, 0.2, 0.08}, 0, 0, -1.5}},
                            {0, 0.03, 60, {Wave::Noise, 0.5, 0.4, {0.0005, 0.03, 0.0, 0.04}, 1200, 0, 0}},
                            0.5f};
constexpr TwoNotes kCrash{1.2,
                          {0, 0.6, 60, {Wave::Noise, 0.5, 0.6, {0.002, 0.3, 0.3, 0.5}, 900, 0, 0}},
                          {0, 0.3, 33, {Wave::Sine, 0.5, 0.8, {0.002, 0.3, 0.3, 0.4}, 0, 0, -0.8}},
                          0.7f};

constexpr Voice kMetal{Wave::Pulse, 0.3, 0.3, {0.001, 0.08, 0.1, 0.15}, 2500, 0, 0};
// The second strike is a fifth higher and begins while the first still rings, until 0.2 s. It ends
// at 0.32 s, inside the clip's 0.35.
constexpr TwoNotes kClank{0.35, {0, 0.05, 57, kMetal}, {0.12, 0.05, 64, kMetal}, 0.5f};
constexpr Voice kDing{Wave::Pulse, 0.5, 0.3, {0.001, 0.05, 0.4, 0.08}, 5000, 0, 0};
constexpr TwoNotes kCoin{0.22, {0, 0.04, 83, kDing}, {0.05, 0.08, 88, kDing}, 0.45f};

// The drum roll and rising call of a level's first moments.
std::vector<float> LevelStart(int rate) {
    Mixer mix(rate, 0.9, false);
    Voice snare{Wave::Noise, 0.5, 0.25, {0.001, 0.04, 0.0, 0.03}, 3000, 0, 0};
    for (int i = 0; i < 6; ++i) mix.Note(i * 0.06, 0.01, 60, snare);
    Voice horn{Wave::Pulse, 0.25, 0.3, {0.01, 0.08, 0.7, 0.15}, 2800, 0.005, 0};
    mix.Note(0.36, 0.12, 67, horn);
    // Ends at 0.5 + 0.25 + 0.15 = 0.9 s, exactly the clip's length; a longer gate or release would
    // be cut off.
    mix.Note(0.5, 0.25, 72, horn);
    return mix.Finish(0.65f);
}

std::vector<float> Blip(std::string_view name, int rate) {
    const size_t h = std::hash<std::string_view>{}(name);
    Mixer mix(rate, 0.15, false);
    mix.Note(0, 0.05, 72 + static_cast<double>(h % 12),
             {Wave::Triangle, 0.5, 0.5, {0.002, 0.05, 0.3, 0.06}, 0, 0, 0.6});
    return mix.Finish(0.5f);
}
struct Known {
    const char* name;
    std::vector<float> (*make)(int rate);
};

constexpr Known kKnown[] = {
    {"button_click", [](int r) { return Click(r, 91); }},
    {"button_click_low", [](int r) { return Click(r, 87); }},
    {"main_melody", [](int r) { return Melody(r, false); }},
    {"main_melody_round", [](int r) { return Melody(r, true); }},
    {"win_fanfare", Fanfare},
    {"lose_tune", LoseTune},
    {"figure_lift", [](int r) { return Play(r, kLift); }},
    {"figure_set", [](int r) { return Play(r, kSet); }},
    {"board_pop", [](int r) { return Play(r, kBoardPop); }},
    {"merge_chime", MergeChime},
    {"deploy_whoosh", [](int r) { return Play(r, kWhoosh); }},
    {"blow_thud", [](int r) { return Play(r, kThud); }},
    {"shot_pop", [](int r) { return Play(r, kShotPop); }},
    {"cell_tick", [](int r) { return Play(r, kTick); }},
    {"base_hit", [](int r) { return Play(r, kBaseHit); }},
    {"base_crash", [](int r) { return Play(r, kCrash); }},
    {"turret_clank", [](int r) { return Play(r, kClank); }},
    {"level_start", LevelStart},
    {"coin_pickup", [](int r) { return Play(r, kCoin); }},
};
}  // namespace

const std::vector<std::string>& ClipSynth::KnownClips() {
    // Built on the first call and kept for the life of the program, so callers may hold the
    // reference.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Known& k : kKnown) all.emplace_back(k.name);
        return all;
    }();
    return names;
}

bool ClipSynth::Knows(std::string_view clip) {
    const auto& names = KnownClips();
    return std::find(names.begin(), names.end(), clip) != names.end();
}

std::vector<float> ClipSynth::Render(std::string_view clip, int sampleRate) {
    // The clip functions divide by the rate, so zero or less gives an empty clip.
    if (sampleRate <= 0) return {};
    for (const Known& k : kKnown)
        if (clip == k.name) return k.make(sampleRate);
    return Blip(clip, sampleRate);
}

}  // namespace desktop
