/*
 * Mixes synthesised notes additively into a mono float buffer and processes whole buffers
 * afterwards. render_note works one sample at a time: it derives the pitch from slide, start drop
 * and delayed vibrato, advances a phase in 0..1 to form the wave, optionally low-passes it, and
 * scales it by envelope, gain and velocity.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;

// Softens the jumps of a naive pulse so high notes do not alias.
double blep(double t, double dt) {
    // Polynomial correction within one sample step dt either side of a jump at phase 0; elsewhere
    // it adds nothing.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

double envelope(const Voice& v, double t, double held) {
    double e;
    if (t < v.attack) e = t / v.attack;
    else if (t < v.attack + v.decay) e = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
    else e = v.sustain;
    if (v.fall > 0) e *= std::exp(-v.fall * t);
    // Past note-off the level falls linearly from its value at `held` to 0 over `release`; the
    // inner call passes held + 1, so it cannot recurse again. E.g. with release 0.05 s, 0.025 s
    // after note-off gives half that level.
    if (t > held) {
        // Release from the level reached at note-off.
        double at_off = envelope(v, held, held + 1);
        double r = (t - held) / std::max(1e-4f, v.release);
        e = r >= 1 ? 0 : at_off * (1 - r);
    }
    return e;
}

}  // namespace

double midi_hz(double m) { return 440.0 * std::pow(2.0, (m - 69) / 12); }

void render_note(Samples& out, const Note& n, bool wrap) {
    const Voice& v = *n.v;
    size_t len = out.size();
    long start = long(std::lround(n.t * RATE));
    // Covers the held time plus the release tail, so the envelope reaches 0 before the loop ends.
    long count = long(std::ceil((n.dur + v.release) * RATE));
    double phase = 0;
    // The seed is spread by a multiply, cut to 14 bits and placed under a set bit 14, giving the
    // 15-bit register state.
    uint32_t lfsr = 0x4000u ^ (n.seed * 2654435761u & 0x3fffu);
    if (lfsr == 0) lfsr = 1;
    double noise_clock = 0, noise_val = 1;
    double lp = 0;
    double lp_k = v.lowpass > 0 ? 1 - std::exp(-2 * PI * v.lowpass / RATE) : 1;
    for (long i = 0; i < count; ++i) {
        long idx = start + i;
        if (idx < 0) continue;
        if (size_t(idx) >= len) {
            if (!wrap) break;
            idx %= long(len);
        }
        double t = double(i) / RATE;
        double pitch = n.pitch + v.slide * t;
        if (v.drop != 0) pitch += v.drop * std::max(0.0, 1 - t / v.drop_time);
        if (v.vib_depth > 0 && t > v.vib_delay) {
            double ramp = std::min(1.0, (t - v.vib_delay) / 0.2);
            pitch += v.vib_depth * ramp * std::sin(2 * PI * v.vib_rate * (t - v.vib_delay));
        }
        // dt is the phase step per sample; e.g. note 69 gives 440 Hz and dt of about 0.00998.
        double f = midi_hz(pitch), dt = f / RATE;
        double s = 0;
        switch (v.wave) {
        case Wave::Pulse: {
            // Both edges get a correction: the rise at phase 0 and the fall at `duty`.
            double duty = std::clamp(double(v.duty + v.duty_sweep * t), 0.05, 0.95);
            s = phase < duty ? 1.0 : -1.0;
            s += blep(phase, dt);
            double p2 = phase - duty;
            if (p2 < 0) p2 += 1;
            s -= blep(p2, dt);
            s -= (2 * duty - 1);  // remove the DC of uneven duty
            break;
        }
        case Wave::Triangle: s = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
        case Wave::Sine: s = std::sin(2 * PI * phase); break;
        case Wave::Noise: {
            // The pitch sets how often the shift register is clocked.
            noise_clock += f * 8 / RATE;
            while (noise_clock >= 1) {
                noise_clock -= 1;
                // Feedback XORs bit 0 with bit 1, or with bit 6 when metallic, and shifts the
                // result in at bit 14.
                uint32_t bit = ((lfsr >> 0) ^ (lfsr >> (v.metallic ? 6 : 1))) & 1u;
                lfsr = (lfsr >> 1) | (bit << 14);
                noise_val = (lfsr & 1u) ? 1.0 : -1.0;
            }
            s = noise_val;
            break;
        }
        }
        phase += dt;
        phase -= std::floor(phase);
        if (v.lowpass > 0) {
            lp += (s - lp) * lp_k;
            s = lp;
        }
        out[size_t(idx)] += float(s * envelope(v, t, n.dur) * v.gain * n.vel);
    }
}

void lowpass(Samples& s, float cutoff_hz) {
    double k = 1 - std::exp(-2 * PI * cutoff_hz / RATE), y = 0;
    for (float& x : s) {
        y += (x - y) * k;
        x = float(y);
    }
}

void fade_edges(Samples& s, float in_s, float out_s) {
    // Fade lengths are capped at the buffer size; a zero length skips its loop, so nothing divides
    // by zero.
    size_t a = std::min(s.size(), size_t(in_s * RATE)), b = std::min(s.size(), size_t(out_s * RATE));
    for (size_t i = 0; i < a; ++i) s[i] *= float(i) / float(a);
    for (size_t i = 0; i < b; ++i) s[s.size() - 1 - i] *= float(i) / float(b);
}

float peak(const Samples& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

float rms(const Samples& s) {
    double sum = 0;
    for (float x : s) sum += double(x) * x;
    return s.empty() ? 0.0f : float(std::sqrt(sum / double(s.size())));
}
