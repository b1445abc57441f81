// The ten music tracks, written out bar by bar.
#include "tracks.h"

#include "sequencer.h"

namespace {

using namespace inst;
using C = std::vector<Chord>;
// Returns the sequence parse_chords builds from a chord line. In these lines an entry written as
// "F:8" uses the same step counts as the melodies, so "F:8 G:8" shares one bar of 16 steps between
// two chords. The eight-chord lists below therefore still cover eight bars.
C chords(const char* s) { return parse_chords(s); }
const std::string bar16(16, '.');
// Returns a 16-step drum bar with "c" on the first step and rests after it, the same length as
// every other drum pattern here. It is passed with a length of one bar, so it marks only the
// downbeat of the bar it is placed on.
std::string crash_bar() { return "c" + std::string(15, '.'); }

// Title and game over: catchy, mid-tempo, C major.
Samples top() {
    // The second argument matches the span the full-length drum lines cover (bars 0 to 31), and
    // every bar index below stays under it. The sections run 0-15 (A, twice), 16-23 (B) and 24-31
    // (D).
    Song s(132, 32);
    // The A and A2 lists open with the same four chords and differ only in their second half. Each
    // has nine entries, but the two ":8" halves share a bar, so each covers bars 0-7 and 8-15.
    C A = chords("C Am F G C Am F:8 G:8 C"), A2 = chords("C Am F G Em Am Dm:8 G:8 C");
    C B = chords("F G Em Am F G Am G"), D = chords("F Fm C A7 Dm G Dm7 G7");
    // Each bar between "|" sums to 16 steps. For example, the first bar is 2+2+4+2+2+4 = 16. The
    // phrase is four bars long, so it fills bars 0-3 and is placed again at bar 8.
    const char* a_head = "e5:2 g5:2 c6:4 b5:2 g5:2 e5:4 | a5:2 c6:2 e6:4 d6:2 c6:2 a5:4 | f5:2 a5:2 c6:2 f6:2 e6:4 c6:4 | d6:6 b5:2 g5:8";
    s.melody(lead, 0, a_head);
    // ".:4" pads the last bar so it still sums to 16 (12+4), which lets the next phrase start
    // cleanly at bar 8.
    s.melody(lead, 4, "e5:2 g5:2 c6:4 b5:2 g5:2 e6:4 | e6:2 d6:2 c6:4 a5:2 c6:2 e6:4 | f6:4 e6:2 d6:2 d6:4 c6:2 b5:2 | c6:12 .:4");
    s.melody(lead, 8, a_head);
    s.melody(lead, 12, "g5:2 b5:2 e6:4 d6:2 b5:2 g5:4 | a5:2 c6:2 e6:4 g6:4 e6:4 | f6:4 e6:2 d6:2 b5:4 d6:4 | c6:8 g5:4 e5:4");
    const char* b = "a5:3 a5:3 a5:2 c6:4 a5:4 | b5:3 b5:3 b5:2 d6:4 b5:4 | g5:2 b5:2 e6:2 g6:6 e6:4 | c6:4 b5:4 a5:8 | "
                    "a5:3 a5:3 a5:2 c6:4 f6:4 | g6:3 f6:3 e6:2 d6:4 b5:4 | c6:4 e6:4 a6:8 | g6:8 d6:4 b5:4";
    s.melody(lead, 16, b);
    // Doubles the lead line from the same bar with another instrument. Only the two trailing
    // arguments differ from the lead call.
    s.melody(harmony, 16, b, 0.8f, -12);
    const char* d = "a6:8 g6:4 f6:4 | ab6:8 g6:4 f6:4 | e6:4 g6:4 c7:8 | c#7:4 a6:4 e6:4 g6:4 | f6:6 e6:2 d6:4 a5:4 | "
                    "b5:4 d6:4 g6:8 | f6:4 e6:4 d6:4 c6:4 | b5:4 d6:4 f6:2 e6:2 d6:2 b5:2";
    s.melody(lead, 24, d);
    s.melody(harmony, 24, d, 0.8f, -12);
    // Every bass call is handed the chord list of its section, so each section's chords start at
    // the same bar as its melody.
    s.bass(bass, 0, A, "R-8-R-8-R-8-R-8-");
    s.bass(bass, 8, A2, "R-8-R-8-R-8-R-8-");
    s.bass(bass, 16, B, "R--R--R-R--R--5-");
    s.bass(bass, 24, D, "R---5---R---5-8-");
    s.arp(arp, 0, A, "1358");
    s.arp(arp, 8, A2, "1358");
    // Section B swaps the arpeggio for stabs; sections A and D use arp.
    s.stabs(stab, 16, B, "..x-..x-..x-..x-");
    s.arp(arp, 24, D, "1535");
    // Each drum part spans the whole song (32 bars) as its own 16-step pattern, and the next two
    // lines do the same.
    s.drums(0, 32, "k.......k.k.....");
    s.drums(0, 32, "....s.......s..g");
    s.drums(0, 32, "h.h.h.h.h.h.h.o.");
    // The crash falls on bars 0, 16 and 24, the first bars of the A, B and D sections. Bar 8 only
    // repeats A, so it gets no crash.
    for (int bar : {0, 16, 24}) s.drums(bar, 1, crash_bar());
    // The fill occupies the second half (steps 8-15) of bar 31, the last bar before the loop comes
    // round.
    s.drums(31, 1, "........T.T.t.t.");
    return s.render();
}

// Grassland: light, bouncy and pastoral, F major with a gentle shuffle.
Samples world1() {
    Song s(124, 32);
    // Swing is set once on the Song, before any part is written.
    s.set_swing(0.22);
    C A = chords("F C Bb F Dm Bb C C7"), B = chords("Bb C Am Dm Gm C F C7");
    const char* a1 = "c5:2 f5:2 a5:2 f5:2 c6:4 a5:4 | g5:2 e5:2 c5:2 e5:2 g5:4 .:4 | d5:2 f5:2 bb5:2 a5:2 g5:4 f5:4 | a5:8 .:4 c5:4 | "
                     "d5:2 f5:2 a5:2 d6:2 c6:4 a5:4 | bb5:2 a5:2 g5:2 f5:2 d5:4 f5:4";
    // a1 holds six bars. This call appends two more, so the phrase fills bars 0-7. The call at bar
    // 8 reuses a1 with a different close, and bar 24 repeats this close.
    s.melody(lead, 0, std::string(a1) + " | e5:4 g5:4 c6:4 bb5:4 | a5:2 g5:2 e5:2 g5:2 bb5:8");
    s.melody(lead, 8, std::string(a1) + " | e5:4 g5:4 c6:4 e6:4 | f6:12 .:4");
    // The harmony gets only the six bars of a1, so bars 14-15 are left to the lead alone.
    s.melody(harmony, 8, a1, 0.7f, -12);
    const char* b = "d6:6 c6:2 bb5:4 a5:4 | g5:6 a5:2 bb5:4 c6:4 | c6:6 bb5:2 a5:4 g5:4 | f5:6 e5:2 d5:8 | "
                    "bb5:4 d6:4 g6:4 f6:4 | e6:4 d6:4 c6:4 bb5:4 | a5:2 c6:2 f6:4 e6:2 d6:2 c6:4 | bb5:4 g5:4 e5:4 c5:4";
    s.melody(lead, 16, b);
    s.melody(harmony, 16, b, 0.7f, -12);
    s.melody(lead, 24, std::string(a1) + " | e5:4 g5:4 c6:4 bb5:4 | a5:2 g5:2 e5:2 g5:2 bb5:8");
    // The A chords serve bars 0, 8 and 24; bar 16 takes the B list. Together these cover all 32
    // bars.
    for (int bar : {0, 8, 24}) {
        s.bass(bass, bar, A, "R-.5R-.5R-.5R-3-");
        s.arp(arp, bar, A, "8.5.3.5.", 0.9f);
    }
    s.bass(bass, 16, B, "R-.5R-.5R-.5R-3-");
    s.arp(arp, 16, B, "1.3.5.3.", 0.9f);
    s.drums(0, 32, "k.......k.....k.");
    s.drums(0, 32, "....s.......s...", 0.8f);
    s.drums(0, 32, "h.hhh.hhh.hhh.hh", 0.7f);
    // The crash marks only bar 16, where the B chords and melody begin.
    s.drums(16, 1, crash_bar());
    return s.render();
}

// Volcano: driving and percussive, D minor with a Phrygian bite.
Samples world2() {
    // There are 40 bars: an intro from 0-7 with no lead, A at 8 and 16, B at 24, and the intro
    // chords again at 32-39.
    Song s(152, 40);
    C intro = chords("Dm Dm Dm Eb Dm Dm C A"), A = chords("Dm Dm Eb Dm Dm C Bb A"), B = chords("Gm A Dm Bb Gm A Bb A7");
    // The same 16-step riff drives both bass voices in the intro, both A passes and the closing
    // bars.
    const char* riff = "RRR8RRR2RRR8RR5R";
    s.bass(bass, 0, intro, riff);
    // bass_pulse repeats the bass line from the same bar and chords, with two extra trailing
    // arguments. Every bass pair in this file repeats that pairing.
    s.bass(bass_pulse, 0, intro, riff, 1, 1);
    s.stabs(stab, 0, intro, "x--.x--.x-..x-x.");
    const char* a = "d5:6 e5:2 f5:4 a5:4 | g5:4 f5:4 e5:4 d5:4 | eb5:6 f5:2 g5:4 bb5:4 | a5:12 .:4";
    // The shared four-bar head a gets its own second half at bar 8 and a different one at bar 16,
    // making two eight-bar passes.
    s.melody(lead, 8, std::string(a) + " | d6:6 c6:2 a5:4 f5:4 | g5:6 f5:2 e5:4 c5:4 | d5:4 f5:4 bb5:4 a5:2 g5:2 | a5:8 c#6:8");
    s.melody(lead, 16, std::string(a) + " | f6:6 e6:2 d6:4 a5:4 | e6:6 d6:2 c6:4 g5:4 | bb5:4 d6:4 f6:4 e6:2 d6:2 | c#6:4 e6:4 a6:8");
    // The harmony doubles only the four shared bars, 16-19.
    s.melody(harmony, 16, a, 0.8f, -12);
    const char* b = "bb5:4 a5:4 g5:4 d5:4 | e5:4 a5:4 c#6:8 | d6:4 f6:4 a6:8 | g6:4 f6:4 d6:8 | bb6:6 a6:2 g6:4 d6:4 | "
                    "e6:6 c#6:2 a5:8 | d6:4 c6:4 bb5:4 a5:4 | g5:4 e5:4 c#5:4 e5:4";
    s.melody(lead, 24, b);
    s.melody(harmony, 24, b, 0.8f, -12);
    for (int bar : {8, 16}) {
        s.bass(bass, bar, A, riff);
        s.bass(bass_pulse, bar, A, riff, 1, 1);
    }
    s.bass(bass, 24, B, "R-R-8-R-R-R-8-5-");
    s.bass(bass_pulse, 24, B, "R-R-8-R-R-R-8-5-", 1, 1);
    s.stabs(stab, 24, B, "x-..x-..x-..x-x-");
    // The intro chords and riff return at bar 32. Only the harmony melody plays over them there.
    s.bass(bass, 32, intro, riff);
    s.bass(bass_pulse, 32, intro, riff, 1, 1);
    s.melody(harmony, 32, "d6:2 .:2 d6:2 .:2 c6:2 a5:2 .:2 g5:2 | a5:4 .:4 f5:4 e5:4 | d6:2 .:2 d6:2 .:2 eb6:2 d6:2 .:2 c6:2 | d6:16 | "
                          "d6:2 .:2 d6:2 .:2 c6:2 a5:2 .:2 g5:2 | a5:4 .:4 c6:4 d6:4 | e6:2 .:2 c6:2 .:2 g5:2 e5:2 .:2 c5:2 | c#5:8 e5:8");
    s.drums(0, 40, "k...k...k...k...");
    s.drums(0, 40, "....S.......S...");
    s.drums(0, 40, "hhhhhhhhhhhhhhhh", 0.6f);
    s.drums(0, 40, "..t...t...t.T.t.", 0.6f);
    // Crashes fall every eight bars, on each section start from 0 to 32.
    for (int bar : {0, 8, 16, 24, 32}) s.drums(bar, 1, crash_bar());
    // Bar 39 is the last bar, so the tom fill leads back to the start of the loop.
    s.drums(39, 1, "T.T.t.t.T.TTtttt");
    return s.render();
}

// Sea shallows: flowing arpeggios, mellow and watery, E flat major with an echo.
Samples world3() {
    // There are 24 bars: A at 0 and 16, with B at 8.
    Song s(96, 24);
    s.set_echo(3, 0.4f, 0.55f);
    C A = chords("Ebmaj7 Cm7 Abmaj7 Bb Ebmaj7 Gm7 Abmaj7 Bb"), B = chords("Abmaj7 Gm7 Fm7 Bb Abmaj7 Gm7 Cm7 Bb7");
    // Seven bars. Each call below adds its own eighth bar: "d6:12 .:4" at bar 0 and "d6:4 bb5:4
    // f5:4 .:4" at bar 16.
    const char* a = "g5:8 bb5:4 d6:4 | eb6:8 d6:4 bb5:4 | c6:6 bb5:2 ab5:4 g5:4 | f5:12 .:4 | g5:8 bb5:4 eb6:4 | f6:8 d6:4 bb5:4 | "
                    "c6:4 eb6:4 g6:4 f6:4";
    s.melody(lead_soft, 0, std::string(a) + " | d6:12 .:4", 1, 0, true);
    s.melody(lead_soft, 8, "eb6:6 c6:2 ab5:8 | d6:6 bb5:2 g5:8 | c6:6 ab5:2 f5:4 g5:4 | ab5:8 bb5:8 | c6:6 eb6:2 g6:8 | "
                           "f6:6 d6:2 bb5:8 | eb6:4 d6:4 c6:4 bb5:4 | ab5:8 f5:8",
               1, 0, true);
    s.melody(lead_soft, 16, std::string(a) + " | d6:4 bb5:4 f5:4 .:4", 1, 0, true);
    s.melody(harmony, 16, a, 0.6f, -12, true);
    for (int bar : {0, 16}) {
        // One 16-character arpeggio pattern is used over both chord lists, at bars 0 and 16 here
        // and at bar 8 below.
        s.arp(arp, bar, A, "1357875313578753", 1.1f, 1, true);
        s.bass(bass, bar, A, "R-------5---8---");
    }
    s.arp(arp, 8, B, "1357875313578753", 1.1f, 1, true);
    s.bass(bass, 8, B, "R-------5---8---");
    // The pad only sounds under the B chords at bar 8.
    s.stabs(pad, 8, B, "x---------------", 1, 1);
    s.drums(0, 24, "k.........k.....", 0.6f);
    s.drums(0, 24, "..h...h...h...hh", 0.6f);
    s.drums(0, 24, "........g.......", 0.9f);
    return s.render();
}

// Snowy mountain: crisp bells, brisk and chilly, A minor.
Samples world4() {
    // There are 36 bars: a four-bar intro on its own four-chord list, then A at 4, 12 and 28, with
    // B at 20.
    Song s(144, 36);
    s.set_echo(2, 0.3f, 0.4f);
    C A = chords("Am G F E Am G F E"), B = chords("Dm Am Dm E F G Am E"), intro = chords("Am G F E");
    s.arp(bell, 0, intro, "1.5.8.5.9.5.8.5.", 1, 2, true);
    s.bass(bass, 0, intro, "R...R...R...R.8.");
    const char* a = "e5:2 a5:2 c6:2 e6:2 d6:4 c6:4 | b5:2 g5:2 d5:2 g5:2 b5:4 d6:4 | c6:2 a5:2 f5:2 a5:2 c6:4 f6:4 | e6:6 d6:2 b5:4 g#5:4 | "
                    "a5:2 c6:2 e6:2 a6:2 g6:4 e6:4 | d6:2 g6:2 b6:2 g6:2 d6:4 b5:4 | c6:4 d6:2 e6:2 f6:4 e6:2 d6:2 | e6:8 g#5:4 b5:4";
    const char* b = "f6:6 e6:2 d6:4 a5:4 | c6:6 b5:2 a5:4 e5:4 | d6:4 f6:4 a6:4 f6:4 | g#6:6 f6:2 e6:8 | a6:6 g6:2 f6:4 c6:4 | "
                    "b6:6 a6:2 g6:4 d6:4 | e6:4 a6:4 c7:8 | b6:8 g#6:4 e6:4";
    s.melody(lead, 4, a);
    s.melody(lead, 12, a);
    // The bell doubles the lead with an offset of +12, where the harmony calls in this file use
    // -12.
    s.melody(bell, 12, a, 0.7f, 12, true);
    s.melody(lead, 20, b);
    s.melody(bell, 20, b, 0.7f, 12, true);
    s.melody(lead, 28, a);
    s.melody(harmony, 28, a, 0.8f, -12);
    for (int bar : {4, 12, 28}) {
        s.arp(bell, bar, A, "1.5.8.5.9.5.8.5.", 0.8f, 2, true);
        s.bass(bass, bar, A, "R-8-R-8-R-8-R-8-");
    }
    s.arp(bell, 20, B, "1.5.8.5.9.5.8.5.", 0.8f, 2, true);
    s.bass(bass, 20, B, "R-8-R-8-R-8-R-8-");
    // Kick and snare start after the intro and run 32 bars, ending at bar 36. The hats run from
    // bar 0.
    s.drums(4, 32, "k.....k...k.....");
    s.drums(4, 32, "....s.......s...", 0.8f);
    s.drums(0, 36, "h.h.h.h.h.h.h.hh");
    for (int bar : {4, 20}) s.drums(bar, 1, crash_bar());
    return s.render();
}

// Final fortress: a tense mechanical march, C minor.
Samples world5() {
    // There are 28 bars: a four-bar intro, A at 4, B at 12 and A again at 20.
    Song s(112, 28);
    C intro = chords("Cm Cm Ab G"), A = chords("Cm Cm Ab G Cm Cm Db G"), B = chords("Fm Cm Fm G Ab Bb Ab G");
    const char* ost = "R-8-R-8-R-8-R-8-";
    s.bass(bass, 0, intro, ost);
    s.bass(bass_pulse, 0, intro, ost, 1, 1);
    s.stabs(stab, 0, intro, "x.....x.x.......");
    const char* a = "c5:3 c5:1 c5:4 eb5:4 g5:4 | g5:3 f5:1 eb5:4 d5:4 c5:4 | ab5:3 ab5:1 ab5:4 c6:4 eb6:4 | d6:8 b5:8 | "
                    "c6:3 c6:1 c6:4 g5:4 eb5:4 | f5:3 eb5:1 d5:4 eb5:4 f5:4 | db6:6 c6:2 bb5:4 ab5:4 | g5:8 b4:8";
    const char* b = "f5:4 ab5:4 c6:8 | eb6:4 d6:4 c6:8 | ab5:4 c6:4 f6:8 | g6:6 f6:2 eb6:4 d6:4 | c6:4 eb6:4 ab6:8 | "
                    "bb6:6 ab6:2 g6:4 f6:4 | eb6:4 c6:4 ab5:8 | b5:4 d6:4 g6:4 f6:4";
    s.melody(lead, 4, a);
    s.melody(lead, 12, b);
    s.melody(harmony, 12, b, 0.8f, -12);
    s.melody(lead, 20, a);
    // On the return of A the harmony takes +12 instead of the -12 used for B at bar 12.
    s.melody(harmony, 20, a, 0.8f, 12);
    for (int bar : {4, 20}) {
        s.bass(bass, bar, A, ost);
        s.bass(bass_pulse, bar, A, ost, 1, 1);
        s.stabs(stab, bar, A, "x.....x.x.......");
    }
    s.bass(bass, 12, B, ost);
    s.bass(bass_pulse, 12, B, ost, 1, 1);
    s.stabs(stab, 12, B, "x-..x-..x-..x-..");
    s.drums(0, 28, "k.......k.......");
    s.drums(0, 28, "S..s..s.s..gs.s.");
    s.drums(0, 28, "..h...h...h...h.", 1.2f);
    for (int bar : {4, 12, 20}) s.drums(bar, 1, crash_bar());
    // Snare fill in bar 27, the last of the 28.
    s.drums(27, 1, "S.s.s.s.SsSsSSSS");
    return s.render();
}

// Battle: an energetic head-to-head, E minor.
Samples battle() {
    Song s(160, 40);
    // The intro and A lists hold the same chords. The intro runs 0-7 with no melody, and A carries
    // the melody at 8, 16 and 32.
    C intro = chords("Em C D B Em C D B7"), A = chords("Em C D B Em C D B7"), B = chords("Am Em Am B C D Em B7");
    const char* drive = "R.R.R.R.R.R.8.R.";
    s.bass(bass, 0, intro, drive);
    s.bass(bass_pulse, 0, intro, drive, 1, 1);
    s.arp(arp, 0, intro, "1358531813585318", 1.1f);
    const char* a = "e5:2 g5:2 b5:2 e6:2 d6:2 b5:2 g5:4 | c6:2 e6:2 g6:4 e6:2 c6:2 g5:4 | d6:2 f#6:2 a6:4 f#6:2 d6:2 a5:4 | b5:4 d#6:4 f#6:8 | "
                    "g6:2 f#6:2 e6:2 b5:2 e6:2 f#6:2 g6:4 | e6:2 d6:2 c6:2 g5:2 c6:2 d6:2 e6:4 | f#6:2 e6:2 d6:2 a5:2 d6:2 e6:2 f#6:4 | "
                    "d#6:4 f#6:4 a6:4 f#6:4";
    const char* b = "a5:4 c6:4 e6:6 d6:2 | b5:8 g5:8 | c6:4 e6:4 a6:6 g6:2 | f#6:8 d#6:8 | e6:4 g6:4 c7:8 | a6:4 f#6:4 d6:8 | "
                    "g6:2 f#6:2 e6:2 d6:2 b5:8 | a5:4 b5:4 d#6:4 f#6:4";
    s.melody(lead, 8, a);
    s.melody(lead, 16, a);
    s.melody(harmony, 16, a, 0.8f, -12);
    s.melody(lead, 24, b);
    s.melody(harmony, 24, b, 0.8f, -12);
    s.melody(lead, 32, a);
    s.melody(harmony, 32, a, 0.8f, -12);
    // Only the final A pass adds this arpeggio, with different trailing arguments from the
    // intro's.
    s.arp(arp, 32, A, "1358531813585318", 0.9f, 2);
    for (int bar : {8, 16, 32}) {
        s.bass(bass, bar, A, drive);
        s.bass(bass_pulse, bar, A, drive, 1, 1);
        s.stabs(stab, bar, A, "x.x...x.x.x...x.");
    }
    s.bass(bass, 24, B, "R-R-R-R-8-R-R-5-");
    s.bass(bass_pulse, 24, B, "R-R-R-R-8-R-R-5-", 1, 1);
    s.arp(arp, 24, B, "1358531813585318", 1.1f);
    s.drums(0, 40, "k...k...k...k.k.");
    s.drums(0, 40, "....S.......S...");
    s.drums(0, 40, "h.h.h.h.h.h.h.ho");
    for (int bar : {0, 8, 16, 24, 32}) s.drums(bar, 1, crash_bar());
    // The fill takes all of bar 39, the last bar.
    s.drums(39, 1, "S.S.S.S.SSSSTTtt");
    return s.render();
}

// Ending: a warm, celebratory closing theme, G major.
Samples ending() {
    // There are 24 bars: A at 0 and 16, with B at 8.
    Song s(92, 24);
    s.set_echo(3, 0.3f, 0.35f);
    C A = chords("G D Em C G D C D"), B = chords("C D Bm Em C D G D7");
    const char* a = "b5:6 a5:2 g5:4 d5:4 | a5:6 g5:2 f#5:4 d5:4 | g5:6 a5:2 b5:4 e6:4 | d6:8 c6:4 b5:4 | b5:6 c6:2 d6:4 g6:4 | "
                    "f#6:6 e6:2 d6:4 a5:4 | c6:4 e6:4 g6:4 e6:4";
    const char* b = "e6:6 d6:2 c6:4 g5:4 | f#6:6 e6:2 d6:4 a5:4 | d6:6 c6:2 b5:4 f#5:4 | g5:4 b5:4 e6:8 | e6:4 g6:4 c7:6 b6:2 | "
                    "a6:6 g6:2 f#6:4 d6:4 | g6:4 d6:4 b5:4 g5:4 | a5:4 c6:4 f#6:4 d6:4";
    // a is seven bars. The first pass holds the last note, while the pass at bar 16 adds a falling
    // bar instead.
    s.melody(lead_soft, 0, std::string(a) + " | d6:12 .:4", 1, 0, true);
    s.melody(lead_soft, 8, b, 1, 0, true);
    s.melody(harmony, 8, b, 0.7f, -12, true);
    s.melody(lead_soft, 16, std::string(a) + " | d6:4 c6:4 b5:4 a5:4", 1, 0, true);
    // The harmony under the second A pass gets only the seven shared bars, so the last bar is left
    // to the lead.
    s.melody(harmony, 16, a, 0.7f, -12, true);
    for (int bar : {0, 16}) {
        s.bass(bass, bar, A, "R-----5-8-----5-");
        s.stabs(pad, bar, A, "x-------x-------", 1, 1, true);
        s.arp(arp, bar, A, "1.3.5.8.", 0.8f, 1, true);
    }
    s.bass(bass, 8, B, "R-----5-8-----5-");
    s.stabs(pad, 8, B, "x-------x-------", 1, 1, true);
    s.arp(arp, 8, B, "1.3.5.8.", 0.8f, 1, true);
    s.drums(0, 24, "k.......k.k.....", 0.8f);
    s.drums(0, 24, "....s.......s...", 0.7f);
    s.drums(0, 24, "..h...h...h...h.");
    s.drums(8, 1, crash_bar());
    return s.render();
}

// Boss: fast, intense and dramatic, B minor with a galloping bass.
Samples boss() {
    // There are 40 bars: the intro chords at 0, 8, 16 and 32, with the B chords at 24.
    Song s(170, 40);
    C intro = chords("Bm Bm G A Bm Bm C F#"), B = chords("Em F# Bm G Em F# G F#7");
    const char* gallop = "R-RRR-RRR-RRR-RR";
    const char* a = "f#5:8 b5:4 c#6:4 | d6:6 c#6:2 b5:4 f#5:4 | g5:4 b5:4 d6:4 g6:4 | f#6:6 e6:2 c#6:8 | b5:8 d6:4 f#6:4 | "
                    "a6:6 g6:2 f#6:4 d6:4 | e6:4 g6:4 c7:4 b6:4 | a#6:8 f#6:8";
    const char* b = "g6:6 f#6:2 e6:4 b5:4 | a#5:6 c#6:2 f#6:8 | d6:2 c#6:2 b5:2 c#6:2 d6:2 e6:2 f#6:4 | g6:6 f#6:2 e6:4 d6:4 | "
                    "e6:2 f#6:2 g6:2 a6:2 b6:8 | a#6:6 g6:2 f#6:8 | g6:4 b6:4 d7:4 b6:4 | a#6:4 c#7:4 e7:4 c#7:4";
    // The gallop bass keeps the intro chords under both A passes and the closing bars. Only bar 24
    // switches to B.
    for (int bar : {0, 8, 16, 32}) {
        s.bass(bass, bar, intro, gallop);
        s.bass(bass_pulse, bar, intro, gallop, 1, 1);
    }
    s.stabs(stab, 0, intro, "x--x--x-x--x--x-");
    s.melody(lead, 8, a);
    s.melody(lead, 16, a);
    s.melody(harmony, 16, a, 0.8f, -12);
    s.bass(bass, 24, B, gallop);
    s.bass(bass_pulse, 24, B, gallop, 1, 1);
    s.melody(lead, 24, b);
    s.melody(harmony, 24, b, 0.8f, -12);
    s.stabs(stab, 24, B, "x-..x-..x-..x-x-");
    s.stabs(stab, 32, intro, "x--x--x-x--x--x-");
    // At bar 32 the harmony voice plays the closing melody alone, as the lead is silent there.
    s.melody(harmony, 32, "b5:2 .:2 b5:2 .:2 c#6:2 .:2 d6:4 | c#6:2 .:2 b5:2 .:2 a5:8 | g5:2 .:2 b5:2 .:2 d6:2 .:2 g6:4 | "
                          "f#6:8 e6:8 | b5:2 .:2 b5:2 .:2 c#6:2 .:2 d6:4 | f#6:2 .:2 e6:2 .:2 d6:8 | e6:2 .:2 g6:2 .:2 c7:8 | a#6:8 c#7:8",
               1.2f);
    s.drums(0, 40, "k.k.k.k.k.k.k.k.");
    s.drums(0, 40, "....S.......S...");
    s.drums(0, 40, "hhhhhhhhhhhhhhhh", 0.7f);
    for (int bar : {0, 8, 16, 24, 32}) s.drums(bar, 1, crash_bar());
    s.drums(39, 1, "SSSSTTTTttttSSSS");
    return s.render();
}

// Last boss: climactic and heavier, G minor with a menacing semitone in the bass.
Samples last_boss() {
    // There are 36 bars: a four-bar intro, A at 4, 12 and 28, with B at 20.
    Song s(144, 36);
    C intro = chords("Gm Eb Ab D"), A = chords("Gm Gm Eb D Gm Gm Ab D"), B = chords("Cm D Gm Eb Cm Ab D D7");
    const char* heavy = "R.R8R.R8R.R8R.R2";
    s.stabs(pad, 0, intro, "x---------------", 1.4f, 1);
    s.stabs(stab, 0, intro, "x.......x.x.x.x.", 1.2f, 1);
    s.bass(bass, 0, intro, "R---------------");
    s.bass(bass_pulse, 0, intro, "R---------------", 1, 1);
    const char* a = "g5:8 bb5:4 d6:4 | eb6:6 d6:2 c6:4 bb5:4 | bb5:4 g5:4 eb5:8 | f#5:6 a5:2 d6:8 | g6:8 f6:4 d6:4 | "
                    "eb6:6 f6:2 g6:4 bb6:4 | ab6:6 g6:2 f6:4 eb6:4 | d6:4 f#6:4 a6:8";
    const char* b = "c6:4 eb6:4 g6:8 | f#6:6 e6:2 d6:8 | bb5:4 d6:4 g6:8 | bb6:6 ab6:2 g6:8 | eb6:2 f6:2 g6:2 ab6:2 g6:4 eb6:4 | "
                    "c7:6 bb6:2 ab6:8 | a6:4 f#6:4 d6:4 a5:4 | c6:4 a5:4 f#5:4 d5:4";
    s.melody(lead, 4, a);
    s.melody(harmony, 4, a, 0.9f, -12);
    s.melody(lead, 12, a, 1, 0);
    // The second A pass puts the harmony at -24 instead of the -12 used for the other passes.
    s.melody(harmony, 12, a, 0.9f, -24);
    s.melody(lead, 20, b);
    s.melody(harmony, 20, b, 0.9f, -12);
    s.melody(lead, 28, a);
    s.melody(harmony, 28, a, 0.9f, -12);
    for (int bar : {4, 12, 28}) {
        s.bass(bass, bar, A, heavy);
        s.bass(bass_pulse, bar, A, heavy, 1, 1);
        s.stabs(pad, bar, A, "x-------x-------", 1.2f, 1);
    }
    s.bass(bass, 20, B, heavy);
    s.bass(bass_pulse, 20, B, heavy, 1, 1);
    s.stabs(stab, 20, B, "x..x..x.x..x..x.", 1.2f, 1);
    // Toms fill the four intro bars. The kit below takes over from bar 4 for the remaining 32.
    s.drums(0, 4, "t.t.t.t.T.T.T.T.", 0.8f);
    s.drums(4, 32, "k..k..k.k..k..k.");
    s.drums(4, 32, "....S.......S...");
    s.drums(4, 32, "h.h.h.h.h.h.h.h.");
    // Crashes mark the song start and each section start.
    for (int bar : {0, 4, 12, 20, 28}) s.drums(bar, 1, crash_bar());
    // Bar 35 is the last bar.
    s.drums(35, 1, "SSSSSSSSTTTTtttt");
    return s.render();
}

}  // namespace

// A function-local static, built once on the first call and shared by later calls. Each entry
// pairs an output path and a mood line with a render function; nothing is rendered until a caller
// invokes that function.
const std::vector<Track>& all_tracks() {
    static const std::vector<Track> tracks = {
        {"music/top.mp3", "title theme: catchy, mid-tempo, C major", top},
        {"music/world_1.mp3", "grassland: light, bouncy, pastoral shuffle in F", world1},
        {"music/world_2.mp3", "volcano: driving, percussive, D minor", world2},
        {"music/world_3.mp3", "sea: flowing arpeggios, mellow, with echo", world3},
        {"music/world_4.mp3", "snowy mountain: crisp bells, brisk A minor", world4},
        {"music/world_5.mp3", "fortress: tense mechanical march, C minor", world5},
        {"music/battle.mp3", "battle: energetic head-to-head, E minor", battle},
        {"music/ending.mp3", "ending: warm, celebratory, G major", ending},
        {"music/boss.mp3", "boss: fast, intense, galloping B minor", boss},
        {"music/last_boss.mp3", "last boss: climactic and heavy, G minor", last_boss},
    };
    // The reference stays valid for the rest of the program, because the vector is static.
    return tracks;
}
