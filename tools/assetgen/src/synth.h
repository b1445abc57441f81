// A small chip synthesiser: pulse, triangle and noise voices with envelopes,
// vibrato and pitch slides, rendered note by note into a mono float buffer.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

constexpr int RATE = 44100;

using Samples = std::vector<float>;

enum class Wave { Pulse, Triangle, Noise, Sine };

struct Voice {
    Wave wave = Wave::Pulse;
    float duty = 0.5f;                  // pulse width, 0..1
    float attack = 0.004f, decay = 0.08f, sustain = 0.75f, release = 0.05f;  // seconds, level
    float fall = 0;                     // extra exponential fade while held, per second (bells, drums)
    float vib_depth = 0, vib_rate = 5.5f, vib_delay = 0.15f;  // semitones, Hz, seconds
    float slide = 0;                    // pitch slide in semitones per second
    float drop = 0, drop_time = 0.05f;  // a quick fall of `drop` semitones at the start (drums)
    float gain = 1;
    float lowpass = 0;                  // one-pole low-pass cut-off in Hz, 0 for none
    bool metallic = false;              // noise: short LFSR loop, a tuned metallic hiss
    float duty_sweep = 0;               // pulse width change per second
};

struct Note {
    double t;       // start, seconds
    double dur;     // held for, seconds (release follows)
    float pitch;    // MIDI note number (noise: sets the clock rate)
    float vel = 1;
    const Voice* v;
    uint32_t seed = 1;
};

// Adds one note into `out`. With wrap, anything past the end continues at the
// start, so a loop's tails flow into its beginning.
void render_note(Samples& out, const Note& n, bool wrap);

// Frequency of a MIDI note number.
double midi_hz(double m);

// One-pole low-pass filter run in place.
void lowpass(Samples& s, float cutoff_hz);

// Short linear fades at both ends (in seconds), so nothing clicks.
void fade_edges(Samples& s, float in_s, float out_s);

float peak(const Samples& s);
float rms(const Samples& s);
inline float db(float x) { return 20 * std::log10(x > 1e-9f ? x : 1e-9f); }
