/*
 * Turns text notation into timed notes and mixes them into one looping sample buffer. Each Song
 * writer (melody, bass, arp, stabs, drums) reads its string on a grid of 16 steps per bar and
 * sends every note through add. add converts steps to seconds through time_of, which applies
 * swing, and gives each note the next seed and an echo-bus flag. Any bad input ends the program
 * through fail. render draws each stored note into a dry or a wet buffer, passes the wet one
 * through a wrapping feedback delay and sums the two.
 */
#include "sequencer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace inst {
// Shared voices. drums always plays kick, snare, snare_body, hat, open_hat, tom and crash from
// this set; the other voices are picked by the callers.
const Voice lead{.wave = Wave::Pulse, .duty = 0.25f, .attack = 0.006f, .decay = 0.12f, .sustain = 0.7f, .release = 0.07f, .vib_depth = 0.18f, .vib_rate = 5.5f, .vib_delay = 0.2f, .gain = 0.5f, .lowpass = 6000};
const Voice lead_soft{.wave = Wave::Pulse, .duty = 0.5f, .attack = 0.02f, .decay = 0.2f, .sustain = 0.75f, .release = 0.12f, .vib_depth = 0.2f, .vib_rate = 5, .vib_delay = 0.25f, .gain = 0.5f, .lowpass = 2400};
const Voice harmony{.wave = Wave::Pulse, .duty = 0.125f, .attack = 0.006f, .decay = 0.12f, .sustain = 0.65f, .release = 0.07f, .vib_depth = 0.12f, .vib_rate = 5.5f, .vib_delay = 0.2f, .gain = 0.3f, .lowpass = 5000};
const Voice bass{.wave = Wave::Triangle, .attack = 0.003f, .decay = 0.05f, .sustain = 0.9f, .release = 0.03f, .gain = 0.75f};
const Voice bass_pulse{.wave = Wave::Pulse, .duty = 0.5f, .attack = 0.003f, .decay = 0.08f, .sustain = 0.6f, .release = 0.03f, .gain = 0.3f, .lowpass = 900};
const Voice arp{.wave = Wave::Pulse, .duty = 0.125f, .attack = 0.002f, .decay = 0.06f, .sustain = 0.35f, .release = 0.04f, .gain = 0.22f, .lowpass = 5000};
const Voice bell{.wave = Wave::Pulse, .duty = 0.125f, .attack = 0.001f, .decay = 0.03f, .sustain = 0.6f, .release = 0.25f, .fall = 5, .gain = 0.28f, .lowpass = 7000};
const Voice pad{.wave = Wave::Pulse, .duty = 0.5f, .attack = 0.12f, .decay = 0.3f, .sustain = 0.7f, .release = 0.25f, .vib_depth = 0.08f, .vib_rate = 4, .vib_delay = 0.3f, .gain = 0.13f, .lowpass = 1600};
const Voice stab{.wave = Wave::Pulse, .duty = 0.25f, .attack = 0.002f, .decay = 0.08f, .sustain = 0.3f, .release = 0.05f, .gain = 0.16f, .lowpass = 3500};
const Voice kick{.wave = Wave::Sine, .attack = 0.001f, .decay = 0.08f, .sustain = 0.3f, .release = 0.05f, .fall = 14, .drop = 24, .drop_time = 0.06f, .gain = 0.95f};
const Voice snare{.wave = Wave::Noise, .attack = 0.001f, .decay = 0.07f, .sustain = 0.15f, .release = 0.05f, .fall = 14, .gain = 0.45f, .lowpass = 7000};
const Voice hat{.wave = Wave::Noise, .attack = 0.001f, .decay = 0.02f, .sustain = 0, .release = 0.01f, .gain = 0.13f, .metallic = true};
const Voice open_hat{.wave = Wave::Noise, .attack = 0.001f, .decay = 0.1f, .sustain = 0.2f, .release = 0.08f, .fall = 6, .gain = 0.12f, .metallic = true};
const Voice tom{.wave = Wave::Triangle, .attack = 0.001f, .decay = 0.1f, .sustain = 0.4f, .release = 0.06f, .fall = 8, .drop = 7, .drop_time = 0.12f, .gain = 0.7f};
const Voice crash{.wave = Wave::Noise, .attack = 0.001f, .decay = 0.3f, .sustain = 0.3f, .release = 0.4f, .fall = 2.5f, .gain = 0.16f, .lowpass = 9000};
// The snare's tonal body.
const Voice snare_body{.wave = Wave::Triangle, .attack = 0.001f, .decay = 0.05f, .sustain = 0.1f, .release = 0.03f, .fall = 20, .drop = 5, .drop_time = 0.04f, .gain = 0.5f};
}  // namespace inst

namespace {

// Exits with status 1, so every parse error stops the whole tool instead of returning to the
// caller.
[[noreturn]] void fail(const std::string& msg) {
    std::fprintf(stderr, "tarvo-assetgen: music: %s\n", msg.c_str());
    std::exit(1);
}

// The letter gives a semitone within the octave, '#' or 'b' shifts it by one, and the octave
// number plus one, times 12, is added. For example "a4" gives 9 + 12*5 = 69, and "bb3" gives 11 -
// 1 + 48 = 58.
int note_number(const std::string& s) {
    // Indexed by letter minus 'a', so counting starts from c = 0 and a and b sit at the top of the
    // octave.
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // a..g
    if (s.empty() || s[0] < 'a' || s[0] > 'g') fail("bad note '" + s + "'");
    int n = base[s[0] - 'a'];
    size_t i = 1;
    if (i < s.size() && s[i] == '#') ++n, ++i;
    else if (i < s.size() && s[i] == 'b') --n, ++i;
    if (i >= s.size()) fail("note without octave '" + s + "'");
    return n + 12 * (std::atoi(s.c_str() + i) + 1);
}

// Returns the semitone offset above the root for one figure character. Chord tones come through t,
// which reads one octave higher past the end of tones. For {0,4,7}, '3' gives 4, '5' gives 7, '9'
// gives 16 and '0' gives 19. For the power chord {0,7,12}, '3' gives 7. '2', '4' and '6' are fixed
// offsets that ignore the chord. '7' falls back to the octave on chords with three tones.
int tone(const Chord& c, char ch) {
    auto t = [&](size_t i) { return i < c.tones.size() ? c.tones[i] : c.tones[i - c.tones.size()] + 12; };
    switch (ch) {
    case 'R': case '1': return 0;
    case '3': return t(1);
    case '5': return t(2);
    case '7': return c.tones.size() > 3 ? c.tones[3] : 12;
    case '8': return 12;
    case '9': return t(1) + 12;
    case '0': return t(2) + 12;
    case '2': return 1;
    case '4': return 5;
    case '6': return 10;
    // fail never returns, so this case needs no return value.
    default: fail(std::string("bad figure character '") + ch + "'");
    }
}

// Wraps the step around the progression's total length, then walks the chords. For "Dm:8 G:8",
// step 10 is past Dm's 8 steps, leaves 2, and lands in G.
const Chord& chord_at(const std::vector<Chord>& chords, int step) {
    int total = 0;
    for (const Chord& c : chords) total += c.steps;
    step %= total;
    for (const Chord& c : chords) {
        if (step < c.steps) return c;
        step -= c.steps;
    }
    return chords.back();
}

// bass, arp and stabs run over this many steps. The progression's length, not the Song's bar
// count, decides how far they write.
int chords_steps(const std::vector<Chord>& chords) {
    int total = 0;
    for (const Chord& c : chords) total += c.steps;
    return total;
}

}  // namespace

// Splits on whitespace. Each chord lasts 16 steps (one bar) unless ":n" follows. For example
// "F#m7:8" gives root f#3 = 54, tones {0,3,7,10} and 8 steps.
std::vector<Chord> parse_chords(const std::string& text) {
    std::vector<Chord> out;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        Chord c;
        c.steps = 16;
        size_t colon = tok.find(':');
        if (colon != std::string::npos) {
            c.steps = std::atoi(tok.c_str() + colon + 1);
            tok = tok.substr(0, colon);
        }
        // The offset lowers an uppercase letter. A lowercase or other letter lands outside a..g,
        // and note_number rejects it.
        std::string name(1, char(tok[0] - 'A' + 'a'));
        size_t i = 1;
        if (i < tok.size() && (tok[i] == '#' || tok[i] == 'b')) name += tok[i++];
        // Octave 3 is fixed here, so every root comes out near 48..59 and octaves are chosen later
        // by the writers.
        c.root = note_number(name + "3");
        std::string q = tok.substr(i);
        // The "5" chord stores the octave as its third tone, so the '5' figure digit still finds a
        // tone.
        if (q.empty()) c.tones = {0, 4, 7};
        else if (q == "m") c.tones = {0, 3, 7};
        else if (q == "7") c.tones = {0, 4, 7, 10};
        else if (q == "m7") c.tones = {0, 3, 7, 10};
        else if (q == "maj7") c.tones = {0, 4, 7, 11};
        else if (q == "dim") c.tones = {0, 3, 6, 9};
        else if (q == "sus4") c.tones = {0, 5, 7};
        else if (q == "5") c.tones = {0, 7, 12};
        else fail("bad chord '" + tok + "'");
        out.push_back(c);
    }
    return out;
}

// Odd steps are delayed by swing_ of a step. Flooring makes a fractional step such as 3.5 count as
// odd too. At 120 bpm (0.125 s per step) with swing 0.2, step 3 starts at 3.2 * 0.125 = 0.4 s.
double Song::time_of(double step) const {
    double whole = std::floor(step);
    bool odd = int(whole) % 2 == 1;
    return (step + (odd ? swing_ : 0.0)) * step_seconds();
}

void Song::add(const Voice& v, double step, double len, float pitch, float vel, bool echo, double gate) {
    double t0 = time_of(step), t1 = time_of(step + len);
    // The end is swung as well, so a note's length can change with swing. The gate shortens the
    // note, with a floor of 10 ms. seed_ rises once per note, so no two notes share a seed.
    notes_.push_back({Note{t0, std::max(0.01, (t1 - t0) * gate), pitch, vel, &v, seed_++}, echo});
}

// Steps start at bar*16. "." only breaks the chain for "~". `last` indexes the most recent note in
// notes_, so a hold can extend it.
void Song::melody(const Voice& v, int bar, const std::string& text, float vel, int transpose, bool echo, double gate) {
    std::istringstream in(text);
    std::string tok;
    int step = bar * 16, bar_start = step;
    size_t last = SIZE_MAX;
    while (in >> tok) {
        if (tok == "|") {
            // A bar line only checks the position; it takes no steps.
            if ((step - bar_start) % 16 != 0) fail("bar line off the beat in '" + text + "'");
            continue;
        }
        int len = 1;
        size_t colon = tok.find(':');
        std::string name = tok.substr(0, colon);
        if (colon != std::string::npos) len = std::atoi(tok.c_str() + colon + 1);
        if (name == ".") {
            last = SIZE_MAX;
        } else if (name == "~") {
            if (last == SIZE_MAX) fail("hold with nothing to hold in '" + text + "'");
            // The hold adds unswung, ungated seconds to the gated length. "c5:4 ~:4" therefore
            // lasts 4*0.92 + 4 steps.
            notes_[last].note.dur += len * step_seconds();
        } else {
            add(v, step, len, float(note_number(name) + transpose), vel, echo, gate);
            last = notes_.size() - 1;
        }
        step += len;
    }
    // The final check rejects a melody whose total length is not a whole number of bars.
    if ((step - bar_start) % 16 != 0) fail("melody does not fill whole bars: '" + text + "'");
}

// The figure repeats every fig.size() steps. Pitch is root - 12 + 12*octave + tone, so octave 0
// sits one octave under the chord root. Over C (48), "R-5." plays 36 for two steps, then 43.
void Song::bass(const Voice& v, int bar, const std::vector<Chord>& chords, const std::string& fig, float vel, int octave) {
    int total = chords_steps(chords);
    for (int s = 0; s < total; ++s) {
        char ch = fig[size_t(s) % fig.size()];
        // A '-' has already been counted into the note before it. A leading '-' with no note
        // before it is silent.
        if (ch == '.' || ch == '-') continue;
        int len = 1;
        while (s + len < total && fig[size_t(s + len) % fig.size()] == '-') ++len;
        const Chord& c = chord_at(chords, s);
        add(v, bar * 16 + s, len, float(c.root - 12 + 12 * octave + tone(c, ch)), vel, false, 0.85);
    }
}

// Scans like bass, but without the -12, so the default octave 1 lands one octave above the chord
// root. It uses gate 0.8 and may go to the echo bus.
void Song::arp(const Voice& v, int bar, const std::vector<Chord>& chords, const std::string& fig, float vel, int octave,
               bool echo) {
    int total = chords_steps(chords);
    for (int s = 0; s < total; ++s) {
        char ch = fig[size_t(s) % fig.size()];
        if (ch == '.' || ch == '-') continue;
        int len = 1;
        while (s + len < total && fig[size_t(s + len) % fig.size()] == '-') ++len;
        const Chord& c = chord_at(chords, s);
        add(v, bar * 16 + s, len, float(c.root + 12 * octave + tone(c, ch)), vel, echo, 0.8);
    }
}

void Song::stabs(const Voice& v, int bar, const std::vector<Chord>& chords, const std::string& rhythm, float vel, int octave,
                 bool echo) {
    int total = chords_steps(chords);
    for (int s = 0; s < total; ++s) {
        // Only 'x' starts a hit. Any other character is a rest unless it is a '-' following a hit.
        if (rhythm[size_t(s) % rhythm.size()] != 'x') continue;
        int len = 1;
        while (s + len < total && rhythm[size_t(s + len) % rhythm.size()] == '-') ++len;
        const Chord& c = chord_at(chords, s);
        // At most the first three tones play, so a seventh chord loses its seventh.
        for (size_t k = 0; k < std::min<size_t>(3, c.tones.size()); ++k)
            add(v, bar * 16 + s, len, float(c.root + 12 * octave + c.tones[k]), vel, echo, 0.85);
    }
}

void Song::drums(int bar, int bars, const std::string& lane, float vel) {
    // The lane repeats across bars*16 steps. It has no hold character, so '-' or any other unknown
    // character stops the tool.
    for (int s = 0; s < bars * 16; ++s) {
        char ch = lane[size_t(s) % lane.size()];
        double at = bar * 16 + s;
        switch (ch) {
        case 'k': add(inst::kick, at, 1, 36, vel, false); break;
        case 's': case 'S': case 'g': {
            // S plays at full velocity, s at 0.8 and g at 0.35. Each snare layers the noise voice
            // with snare_body.
            float v = vel * (ch == 'S' ? 1.0f : (ch == 'g' ? 0.35f : 0.8f));
            add(inst::snare, at, 1, 92, v, false);
            add(inst::snare_body, at, 1, 55, v, false);
            break;
        }
        case 'h': add(inst::hat, at, 1, 120, vel, false); break;
        case 'o': add(inst::open_hat, at, 2, 120, vel, false); break;
        case 't': add(inst::tom, at, 1, 45, vel, false); break;
        case 'T': add(inst::tom, at, 1, 52, vel, false); break;
        case 'c': add(inst::crash, at, 8, 100, vel, false); break;
        case '.': break;
        default: fail(std::string("bad drum character '") + ch + "'");
        }
    }
}

Samples Song::render() const {
    // The buffer is exactly bars*16 steps long. At 120 bpm, 4 bars give 64 * 0.125 = 8 s of
    // samples.
    size_t len = size_t(std::lround(bars_ * 16 * step_seconds() * RATE));
    Samples dry(len, 0.0f), wet(len, 0.0f);
    // Echo-flagged notes go to wet and all others to dry.
    for (const Placed& p : notes_) render_note(p.echo ? wet : dry, p.note, true);
    if (echo_steps_ > 0) {
        // Feedback delay run around the loop twice, so the echo at the start
        // already carries the echoes of the end.
        size_t d = size_t(std::lround(echo_steps_ * step_seconds() * RATE));
        Samples y = wet;
        for (int pass = 0; pass < 2; ++pass)
            for (size_t n = 0; n < len; ++n) y[n] = wet[n] + echo_fb_ * y[(n + len - d) % len];
        // wet is added at full level, and echo_wet_ scales only the echo part y - wet.
        for (size_t n = 0; n < len; ++n) dry[n] += wet[n] + echo_wet_ * (y[n] - wet[n]);
    } else {
        for (size_t n = 0; n < len; ++n) dry[n] += wet[n];
    }
    return dry;
}
