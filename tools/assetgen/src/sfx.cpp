// The sound effects, each a few chip voices rendered and levelled to the
// same peak, with short fades so none of them clicks.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "audio.h"
#include "audio_out.h"
#include "rng.h"
#include "synth.h"

namespace {

// The buffer length sets how long the effect lasts. Seconds times RATE is truncated to whole
// samples.
Samples silence(double seconds) { return Samples(size_t(seconds * RATE), 0.0f); }

// Velocity defaults to 1 and seed to 1. Effects that stack several noise hits pass distinct seeds
// so the hits differ.
void play(Samples& s, const Voice& v, double t, double dur, float pitch, float vel = 1, uint32_t seed = 1) {
    render_note(s, Note{t, dur, pitch, vel, &v, seed}, false);
}

// ---- the effects ------------------------------------------------------------

Samples set_bomb() {
    // A heavy ball set down: a short falling triangle thump with a soft tick.
    Samples s = silence(0.2);
    Voice thump{.wave = Wave::Triangle, .attack = 0.002f, .decay = 0.06f, .sustain = 0.3f, .release = 0.05f, .fall = 14, .drop = 12, .drop_time = 0.07f};
    Voice tick{.wave = Wave::Noise, .attack = 0.001f, .decay = 0.02f, .sustain = 0, .release = 0.01f, .gain = 0.25f, .lowpass = 2500};
    // Pitches are note numbers, the same scale note_number produces. Thump and tick start
    // together.
    play(s, thump, 0, 0.1, 45);
    play(s, tick, 0, 0.02, 80);
    return s;
}

Samples kick() {
    // A boot scuff and a sliding swish.
    Samples s = silence(0.35);
    Voice scuff{.wave = Wave::Noise, .attack = 0.002f, .decay = 0.04f, .sustain = 0.2f, .release = 0.03f, .gain = 0.7f, .lowpass = 1800};
    Voice swish{.wave = Wave::Noise, .attack = 0.05f, .decay = 0.1f, .sustain = 0.5f, .release = 0.1f, .slide = -30, .gain = 0.5f, .lowpass = 5000};
    play(s, scuff, 0, 0.05, 70);
    // The swish starts at 0.05 s, exactly when the scuff's duration ends, and ends at 0.2 s,
    // leaving 0.15 s of the buffer for its tail.
    play(s, swish, 0.05, 0.15, 96);
    return s;
}

Samples punch() {
    // Whoosh then thwack.
    Samples s = silence(0.26);
    Voice whoosh{.wave = Wave::Noise, .attack = 0.04f, .decay = 0.04f, .sustain = 0.4f, .release = 0.03f, .slide = 60, .gain = 0.45f, .lowpass = 3500};
    Voice thwack{.wave = Wave::Pulse, .duty = 0.3f, .attack = 0.001f, .decay = 0.05f, .sustain = 0.2f, .release = 0.04f, .fall = 12, .drop = 10, .drop_time = 0.04f, .gain = 0.8f};
    Voice crack{.wave = Wave::Noise, .attack = 0.001f, .decay = 0.03f, .sustain = 0, .release = 0.02f, .gain = 0.7f};
    play(s, whoosh, 0, 0.08, 80);
    // Thwack and crack start together at 0.1 s, 20 ms after the whoosh's 0.08 s duration ends.
    play(s, thwack, 0.1, 0.08, 43);
    play(s, crack, 0.1, 0.04, 100);
    return s;
}

Samples one_up() {
    // A bright rising five-note chime with a lingering top.
    Samples s = silence(0.85);
    Voice chime{.wave = Wave::Pulse, .duty = 0.25f, .attack = 0.002f, .decay = 0.08f, .sustain = 0.55f, .release = 0.08f, .fall = 3};
    Voice sparkle{.wave = Wave::Pulse, .duty = 0.125f, .attack = 0.002f, .decay = 0.05f, .sustain = 0.4f, .release = 0.2f, .fall = 4, .vib_depth = 0.15f, .vib_rate = 7, .vib_delay = 0.05f, .gain = 0.45f};
    const float notes[5] = {72, 76, 79, 84, 88};
    // Notes start 75 ms apart. The sparkle doubles each note 12 semitones (one octave) higher, 10
    // ms later.
    for (int k = 0; k < 5; ++k) {
        double t = k * 0.075;
        // Only the fifth note, starting at 0.3 s, is held: 0.35 s, and 0.4 s for its sparkle,
        // which ends at 0.71 s inside the 0.85 s buffer.
        play(s, chime, t, k == 4 ? 0.35 : 0.07, notes[k]);
        play(s, sparkle, t + 0.01, k == 4 ? 0.4 : 0.06, notes[k] + 12);
    }
    return s;
}

Samples explode() {
    // Hard attack, a low boom under a burst of noise that darkens as it fades, and crackle.
    Samples s = silence(0.85);
    Voice burst{.wave = Wave::Noise, .attack = 0.001f, .decay = 0.15f, .sustain = 0.35f, .release = 0.3f, .fall = 3.5f, .slide = -40, .gain = 0.9f};
    Voice boom{.wave = Wave::Sine, .attack = 0.002f, .decay = 0.2f, .sustain = 0.3f, .release = 0.3f, .fall = 3, .drop = 14, .drop_time = 0.12f, .gain = 0.9f};
    play(s, burst, 0, 0.35, 88);
    play(s, boom, 0, 0.3, 33);
    Voice crackle{.wave = Wave::Noise, .attack = 0.001f, .decay = 0.008f, .sustain = 0, .release = 0.005f, .gain = 0.35f};
    // A fixed seed gives the same crackle timing on every run. Hits fall between 0.08 and 0.58 s,
    // and their velocity drops from 1 to 1 - 13/20 = 0.35. Seeds k + 2 keep each hit apart from
    // the default seed 1.
    Rng r(17);
    for (int k = 0; k < 14; ++k) play(s, crackle, 0.08 + r.f() * 0.5, 0.01, 100, 1 - k / 20.0f, uint32_t(k + 2));
    // The filter runs on the finished mix, after every voice is in.
    lowpass(s, 5000);
    return s;
}

Samples item_get() {
    // A quick sparkly rising pling.
    Samples s = silence(0.34);
    Voice pling{.wave = Wave::Pulse, .duty = 0.125f, .attack = 0.002f, .decay = 0.05f, .sustain = 0.5f, .release = 0.06f, .fall = 6};
    play(s, pling, 0, 0.05, 81);
    play(s, pling, 0.05, 0.05, 86);
    // Three plings 50 ms apart. The glint joins the last one 12 semitones higher (93 to 105) for
    // the same 0.16 s.
    play(s, pling, 0.1, 0.16, 93);
    Voice glint{.wave = Wave::Triangle, .attack = 0.002f, .decay = 0.05f, .sustain = 0.5f, .release = 0.06f, .fall = 6, .gain = 0.6f};
    play(s, glint, 0.1, 0.16, 105);
    return s;
}

Samples warp() {
    // Eerie wobbling whoop: up, then falling away, with a wide vibrato.
    Samples s = silence(0.7);
    Voice up{.wave = Wave::Pulse, .duty = 0.35f, .attack = 0.03f, .decay = 0.1f, .sustain = 0.8f, .release = 0.05f, .vib_depth = 1.2f, .vib_rate = 11, .vib_delay = 0, .slide = 60, .duty_sweep = -0.4f};
    Voice down{.wave = Wave::Pulse, .duty = 0.2f, .attack = 0.01f, .decay = 0.1f, .sustain = 0.7f, .release = 0.12f, .vib_depth = 1.2f, .vib_rate = 11, .vib_delay = 0, .slide = -70};
    play(s, up, 0, 0.28, 60, 0.8f);
    // "down" starts at 0.28 s, right where "up" ends. air starts at 0.05 s and spans both.
    play(s, down, 0.28, 0.25, 76, 0.8f);
    Voice air{.wave = Wave::Triangle, .attack = 0.05f, .decay = 0.1f, .sustain = 0.6f, .release = 0.2f, .vib_depth = 2, .vib_rate = 6, .vib_delay = 0, .gain = 0.4f};
    play(s, air, 0.05, 0.4, 84);
    return s;
}

Samples miss() {
    // Falling "wah-wah": four drooping notes, the last one sagging away.
    Samples s = silence(1.7);
    Voice wah{.wave = Wave::Pulse, .duty = 0.5f, .attack = 0.01f, .decay = 0.1f, .sustain = 0.8f, .release = 0.06f, .slide = -3, .duty_sweep = -1.2f};
    Voice sag{.wave = Wave::Pulse, .duty = 0.5f, .attack = 0.01f, .decay = 0.1f, .sustain = 0.8f, .release = 0.3f, .vib_depth = 0.6f, .vib_rate = 5, .vib_delay = 0.1f, .slide = -6, .duty_sweep = -0.5f};
    Voice bass{.wave = Wave::Triangle, .attack = 0.01f, .decay = 0.1f, .sustain = 0.8f, .release = 0.2f, .gain = 0.8f};
    const float n[3] = {67, 66, 65};
    // Each wah is a semitone below the last, 0.24 s apart, with a bass two octaves (24 semitones)
    // under it.
    for (int k = 0; k < 3; ++k) {
        play(s, wah, k * 0.24, 0.2, n[k]);
        play(s, bass, k * 0.24, 0.2, n[k] - 24);
    }
    // The sag enters at 3 * 0.24 = 0.72 s and continues the descent one more semitone, to 64, with
    // the bass again 24 under at 40.
    play(s, sag, 0.72, 0.6, 64);
    play(s, bass, 0.72, 0.6, 40);
    return s;
}

Samples pressure_block() {
    // A heavy, dull stone thud that stops dead.
    Samples s = silence(0.24);
    Voice thud{.wave = Wave::Triangle, .attack = 0.001f, .decay = 0.05f, .sustain = 0.5f, .release = 0.06f, .fall = 10, .drop = 10, .drop_time = 0.05f};
    Voice grit{.wave = Wave::Noise, .attack = 0.001f, .decay = 0.05f, .sustain = 0.2f, .release = 0.05f, .fall = 14, .gain = 0.6f, .lowpass = 700};
    play(s, thud, 0, 0.14, 35);
    // The thud and grit start together; both finish within 0.14 s of a 0.24 s buffer.
    play(s, grit, 0, 0.12, 60);
    return s;
}

Samples tarvo_switch() {
    // Click of the detonator, then a charge-up whine rising into the blast at 0.75 s.
    Samples s = silence(0.75);
    Voice click{.wave = Wave::Noise, .attack = 0.0005f, .decay = 0.012f, .sustain = 0, .release = 0.005f, .metallic = true};
    Voice clack{.wave = Wave::Pulse, .duty = 0.5f, .attack = 0.0005f, .decay = 0.02f, .sustain = 0, .release = 0.01f, .gain = 0.6f};
    play(s, click, 0, 0.012, 110);
    play(s, clack, 0.004, 0.02, 84);
    // A quieter second click 35 ms in, with its own seed 3 so its noise differs from the first
    // click's.
    play(s, click, 0.035, 0.01, 100, 0.6f, 3);
    Voice whine{.wave = Wave::Pulse, .duty = 0.25f, .attack = 0.15f, .decay = 0.1f, .sustain = 1, .release = 0.03f, .vib_depth = 0.5f, .vib_rate = 14, .vib_delay = 0.05f, .slide = 48, .gain = 0.55f};
    Voice under{.wave = Wave::Triangle, .attack = 0.15f, .decay = 0.1f, .sustain = 1, .release = 0.03f, .slide = 48, .gain = 0.5f};
    // The whine and its triangle start together, 12 semitones apart. They run from 0.08 s to 0.71
    // s, ending just inside the 0.75 s buffer.
    play(s, whine, 0.08, 0.63, 55);
    play(s, under, 0.08, 0.63, 43);
    return s;
}

Samples tarvo_explode() {
    // The big one: a long roaring blast, a sub boom and a rumble that rolls on.
    Samples s = silence(2.2);
    Voice roar{.wave = Wave::Noise, .attack = 0.001f, .decay = 0.3f, .sustain = 0.55f, .release = 1.2f, .fall = 1.2f, .slide = -18, .gain = 0.9f};
    Voice boom{.wave = Wave::Sine, .attack = 0.002f, .decay = 0.4f, .sustain = 0.5f, .release = 1.0f, .fall = 1.4f, .drop = 16, .drop_time = 0.25f};
    Voice rumble{.wave = Wave::Noise, .attack = 0.1f, .decay = 0.3f, .sustain = 0.8f, .release = 1.0f, .fall = 0.8f, .gain = 0.9f, .lowpass = 220};
    play(s, roar, 0, 0.8, 84);
    play(s, boom, 0, 0.9, 28);
    play(s, rumble, 0.05, 0.9, 60);
    Voice crackle{.wave = Wave::Noise, .attack = 0.001f, .decay = 0.01f, .sustain = 0, .release = 0.005f, .gain = 0.3f};
    // A fixed seed again. Thirty crackles fall between 0.1 and 1.4 s, their velocity drops from 1
    // to 1 - 29/36 (about 0.19), and they use seeds 7 to 36.
    Rng r(23);
    for (int k = 0; k < 30; ++k) play(s, crackle, 0.1 + r.f() * 1.3, 0.012, 100, 1 - k / 36.0f, uint32_t(k + 7));
    lowpass(s, 4200);
    return s;
}

// Fanfares share a bright lead, a harmony and a bass.
struct Brass {
    Voice lead{.wave = Wave::Pulse, .duty = 0.25f, .attack = 0.006f, .decay = 0.08f, .sustain = 0.75f, .release = 0.06f, .vib_depth = 0.2f, .vib_rate = 6, .vib_delay = 0.18f};
    Voice harm{.wave = Wave::Pulse, .duty = 0.125f, .attack = 0.006f, .decay = 0.08f, .sustain = 0.7f, .release = 0.06f, .gain = 0.55f};
    Voice bass{.wave = Wave::Triangle, .attack = 0.004f, .decay = 0.05f, .sustain = 0.9f, .release = 0.05f, .gain = 0.9f};
    Voice snare{.wave = Wave::Noise, .attack = 0.001f, .decay = 0.06f, .sustain = 0.1f, .release = 0.04f, .fall = 10, .gain = 0.45f};
};

Samples stage_start() {
    // "Ready... go!": two pick-ups, a rising run, and a held bright chord. About 2 s.
    Samples s = silence(2.1);
    // Each fanfare builds its own Brass, so the voice settings are shared but no state carries
    // over between effects.
    Brass b;
    // q is one step in seconds. The tables give start t and length d in steps, and m as a note
    // number.
    const double q = 0.125;
    struct N {
        double t, d;
        float m;
    };
    const N lead[] = {{0, 1, 67}, {1, 1, 67}, {2, 1, 72}, {3, 1, 76}, {4, 1, 79}, {5, 2, 76}, {7, 1, 79}, {8, 6, 84}};
    for (const N& n : lead) {
        // 20 ms are cut from every note so repeated notes of the same pitch stay separate. The
        // last lead note starts at 8q = 1.0 s and lasts 6q = 0.75 s.
        play(s, b.lead, n.t * q, n.d * q - 0.02, n.m);
        // The harmony sits 5 semitones under lead notes of 79 and above, and 3 under the rest. For
        // example 84 gives 79 and 72 gives 69.
        play(s, b.harm, n.t * q, n.d * q - 0.02, n.m - (n.m >= 79 ? 5 : 3));
    }
    play(s, b.bass, 0, 2 * q, 48);
    play(s, b.bass, 2 * q, 2 * q, 52);
    play(s, b.bass, 4 * q, 3 * q, 55);
    play(s, b.bass, 8 * q, 6 * q, 48);
    // One snare per step under the run: 0.5 velocity for the first four, 0.8 after. The final long
    // hit on the held chord uses seed 11.
    for (int k = 0; k < 8; ++k) play(s, b.snare, k * q, 0.05, 90, k < 4 ? 0.5f : 0.8f, uint32_t(k + 1));
    play(s, b.snare, 8 * q, 0.2, 84, 1, 11);
    return s;
}

Samples stage_clear() {
    // Victory fanfare: call, answer, and a big cadence, about 4 s.
    Samples s = silence(4.2);
    Brass b;
    // Lead and harmony share timing entry by entry. The last chord starts at 15q = 2.1 s and lasts
    // 12q = 1.68 s, ending near 3.76 s in the 4.2 s buffer.
    const double q = 0.14;
    struct N {
        double t, d;
        float m;
    };
    const N lead[] = {{0, 1, 72}, {1, 1, 72}, {2, 1, 72}, {3, 3, 72}, {6, 3, 68}, {9, 3, 70}, {12, 2, 72}, {14, 1, 70}, {15, 12, 72}};
    const N harm[] = {{0, 1, 67}, {1, 1, 67}, {2, 1, 67}, {3, 3, 67}, {6, 3, 63}, {9, 3, 65}, {12, 2, 67}, {14, 1, 67}, {15, 12, 64}};
    for (const N& n : lead) play(s, b.lead, n.t * q, n.d * q - 0.02, n.m);
    for (const N& n : harm) play(s, b.harm, n.t * q, n.d * q - 0.02, n.m);
    const N bass[] = {{0, 3, 48}, {3, 3, 48}, {6, 3, 44}, {9, 3, 46}, {12, 3, 43}, {15, 12, 48}};
    for (const N& n : bass) play(s, b.bass, n.t * q, n.d * q - 0.02, n.m);
    for (int k = 0; k < 15; ++k)
        if (k % 3 == 0 || k < 3) play(s, b.snare, k * q, 0.05, 90, 0.7f, uint32_t(k + 1));
    play(s, b.snare, 15 * q, 0.4, 80, 1, 31);
    return s;
}

// Pairs an output path, relative to the data directory, with the function that builds the sound.
struct Effect {
    const char* path;
    Samples (*make)();
};

// Effects are built in table order. The extension of each path picks the writer in make_effects.
const Effect EFFECTS[] = {
    {"sound/set_bomb.mp3", set_bomb},         {"sound/kick.mp3", kick},
    {"sound/punch.mp3", punch},               {"sound/1up.mp3", one_up},
    {"sound/explode.mp3", explode},           {"sound/item_get.mp3", item_get},
    {"sound/warp.mp3", warp},                 {"sound/miss.mp3", miss},
    {"sound/pressure_block.wav", pressure_block}, {"sound/tarvo_switch.mp3", tarvo_switch},
    {"sound/tarvo_explode.mp3", tarvo_explode}, {"sound/stage_start.mp3", stage_start},
    {"sound/stage_clear.mp3", stage_clear},
};

// Every effect peaks at -2.5 dBFS before encoding, which leaves room for the
// encoder's overshoot (up to about 1 dB on sharp attacks) under the -1 dBFS ceiling.
constexpr float EFFECT_PEAK = 0.75f;

}  // namespace

// For each effect the filter accepts, it builds the sound, fades its edges, scales it to
// EFFECT_PEAK, writes it and prints its stats. It returns false at the first failed write, after
// the earlier files have already been written.
bool make_effects(const std::string& data_dir, const PathFilter& wanted) {
    namespace fs = std::filesystem;
    for (const Effect& e : EFFECTS) {
        if (!wanted(e.path)) continue;
        Samples s = e.make();
        // Fading comes before measuring, so the peak used for scaling is the one that actually
        // gets written.
        fade_edges(s, 0.003f, 0.015f);
        float p = peak(s);
        // Scales by EFFECT_PEAK / peak. A buffer that peaks at 0.5 is multiplied by 1.5.
        for (float& x : s) x *= EFFECT_PEAK / p;
        fs::path out = fs::path(data_dir) / e.path;
        // Creates any missing folders on the path, so the first effect in a folder can be written.
        fs::create_directories(out.parent_path());
        bool wav = out.extension() == ".wav";
        // A ".wav" extension goes to write_wav; every other effect goes to write_mp3.
        if (!(wav ? write_wav(out.string(), s) : write_mp3(out.string(), s, 128))) return false;
        // Reports the written samples: length in seconds, and peak and RMS in dBFS. The peak
        // should read about -2.5 dBFS after scaling.
        std::printf("%-28s %5.2f s  peak %6.1f dBFS  rms %6.1f dBFS\n", e.path, double(s.size()) / RATE, double(db(peak(s))),
                    double(db(rms(s))));
    }
    return true;
}
