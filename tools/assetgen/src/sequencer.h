// Writing music as text: melodies, chord progressions, bass and arpeggio
// figures and drum lanes, all on a grid of sixteenth-note steps, rendered
// into one seamless loop.
#pragma once
#include <string>
#include <vector>

#include "synth.h"

struct Chord {
    int root;                // MIDI note of the root in octave 3 (48..59)
    std::vector<int> tones;  // intervals above the root
    int steps;               // how long it lasts
};

// "Am F C G7" - each chord a bar unless given ":steps", e.g. "Dm:8 G:8".
std::vector<Chord> parse_chords(const std::string& text);

class Song {
public:
    Song(double bpm, int bars) : bpm_(bpm), bars_(bars) {}

    double step_seconds() const { return 60.0 / bpm_ / 4; }
    int bars() const { return bars_; }
    void set_swing(double s) { swing_ = s; }
    // A feedback echo on the `echo` bus: delay in steps, feedback and wet level.
    void set_echo(double steps, float feedback, float wet) {
        echo_steps_ = steps;
        echo_fb_ = feedback;
        echo_wet_ = wet;
    }

    // Melody text: "e5:2 g5 c6:4 . b5:2 | ..." - notes with lengths in steps
    // (default 1), "." a rest, "~" holds the previous note longer. "|" marks a
    // bar line and is checked to fall on a whole bar.
    void melody(const Voice& v, int bar, const std::string& text, float vel = 1, int transpose = 0, bool echo = false,
                double gate = 0.92);
    // Bass figure over chords, one character per step, repeating each bar:
    // R root, 8 octave, 5 fifth, 3 third, 7 fourth chord tone, 2 a semitone
    // above the root, 4 a fourth above, 6 a minor seventh, "-" hold, "." rest.
    void bass(const Voice& v, int bar, const std::vector<Chord>& chords, const std::string& figure, float vel = 1,
              int octave = 0);
    // Arpeggio over chords: digits pick chord tones (1 root, 3 third, 5 fifth,
    // 7 fourth tone, 8 octave, 9 third up, 0 fifth up), "-" hold, "." rest.
    void arp(const Voice& v, int bar, const std::vector<Chord>& chords, const std::string& figure, float vel = 1,
             int octave = 1, bool echo = false);
    // Chord hits: "x" strikes the whole chord, "-" holds, "." rests.
    void stabs(const Voice& v, int bar, const std::vector<Chord>& chords, const std::string& rhythm, float vel = 1,
               int octave = 1, bool echo = false);
    // Drums over `bars` bars: k kick, s snare, S accented snare, g ghost snare,
    // h closed hat, o open hat, t/T low/high tom, c crash. Lanes repeat to fill.
    void drums(int bar, int bars, const std::string& lane, float vel = 1);

    // Renders the loop: whatever rings past the end continues at the start.
    Samples render() const;

private:
    struct Placed {
        Note note;
        bool echo;
    };
    double time_of(double step) const;
    void add(const Voice& v, double step, double len_steps, float pitch, float vel, bool echo, double gate = 0.92);

    double bpm_;
    int bars_;
    double swing_ = 0;
    double echo_steps_ = 0;
    float echo_fb_ = 0, echo_wet_ = 0;
    std::vector<Placed> notes_;
    uint32_t seed_ = 1;
};

// The shared instruments, so all ten tracks sound like one game.
namespace inst {
extern const Voice lead, lead_soft, harmony, bass, bass_pulse, arp, bell, pad, stab;
extern const Voice kick, snare, hat, open_hat, tom, crash;
}  // namespace inst
