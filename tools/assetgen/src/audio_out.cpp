/*
 * Turns rendered samples into files. write_wav builds a 16-bit mono PCM RIFF file byte by byte
 * with small little-endian helpers. write_mp3 writes such a WAV to a temporary file, has the lame
 * command encode it, and then deletes the temporary file. For a loop it first surrounds the
 * samples with up to LOOP_CONTEXT of the loop's own end and start. After encoding,
 * widen_gapless_tag adds those samples to the delay and padding fields of the tag lame wrote and
 * recomputes the tag's CRC-16, so the order is write, encode, patch.
 */
#include "audio_out.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// Writes the low byte first. Masking writes a negative sample in two's complement, so -1 becomes
// 0xFF 0xFF.
void put16(std::FILE* f, int v) {
    std::fputc(v & 255, f);
    std::fputc((v >> 8) & 255, f);
}

// Writes the low 16 bits first, then the high 16 bits, giving the 32-bit little-endian layout RIFF
// uses.
void put32(std::FILE* f, uint32_t v) {
    put16(f, int(v & 0xffff));
    put16(f, int(v >> 16));
}

}  // namespace

bool write_wav(const std::string& path, const Samples& s) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // Each mono 16-bit sample takes two bytes. The RIFF size 36 + data also counts "WAVE", the
    // 24-byte fmt chunk and the 8-byte data header. For example, 1000 samples give a data size of
    // 2000 and a RIFF size of 2036.
    uint32_t data = uint32_t(s.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, RATE);
    // The byte rate is RATE * 2 because one channel takes 2 bytes per frame; the block align of 2
    // and the 16 bits per sample follow.
    put32(f, RATE * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, data);
    for (float x : s) {
        // Input is clamped to [-1, 1] and scaled by 32767, so full scale becomes ±32767 and never
        // -32768; lround rounds to the nearest step.
        int v = int(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
        put16(f, v);
    }
    // The result is judged by the open and the close; a failing fclose makes it false.
    return std::fclose(f) == 0;
}

namespace {

// The samples each side of a loop that are encoded but trimmed by the decoder.
constexpr size_t LOOP_CONTEXT = 1152;

// CRC-16 with the reflected polynomial 0xA001 and a starting value of 0, taking each byte least
// significant bit first; this is the form the LAME tag stores.
uint16_t crc16_arc(const uint8_t* p, size_t n) {
    uint16_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

// Adds `more_delay` and `more_padding` samples to the LAME tag of an encoded file.
bool widen_gapless_tag(const std::string& path, size_t more_delay, size_t more_padding) {
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f) return false;
    uint8_t head[512];
    // Only the first 512 bytes are searched, and the first "LAME" found is used. It must not start
    // at byte 0, and it must leave 36 bytes for the fields up to and including the CRC.
    size_t n = std::fread(head, 1, sizeof head, f);
    size_t ext = 0;
    for (size_t i = 0; i + 4 <= n; ++i)
        if (head[i] == 'L' && head[i + 1] == 'A' && head[i + 2] == 'M' && head[i + 3] == 'E') {
            ext = i;
            break;
        }
    bool ok = ext > 0 && ext + 36 <= n;
    if (ok) {
        uint8_t* dp = head + ext + 21;
        // Delay and padding are two 12-bit fields packed into three bytes. For example, the bytes
        // 0x24 0x10 0x40 give a delay of 0x241 = 577 and a padding of 0x040 = 64.
        size_t delay = (size_t(dp[0]) << 4) | (dp[1] >> 4), padding = (size_t(dp[1] & 15) << 8) | dp[2];
        delay += more_delay;
        padding += more_padding;
        // A sum of 4096 or more does not fit in 12 bits; then nothing is written and the error is
        // printed. For example, 577 + 1152 = 1729 fits.
        ok = delay < 4096 && padding < 4096;
        if (ok) {
            dp[0] = uint8_t(delay >> 4);
            dp[1] = uint8_t(((delay & 15) << 4) | (padding >> 8));
            dp[2] = uint8_t(padding & 255);
            // The tag's own checksum covers every byte of the frame before it.
            uint16_t crc = crc16_arc(head, ext + 34);
            head[ext + 34] = uint8_t(crc >> 8);
            head[ext + 35] = uint8_t(crc & 255);
            // Only the bytes from the start of the file through the two CRC bytes are written
            // back, in place.
            ok = std::fseek(f, 0, SEEK_SET) == 0 && std::fwrite(head, 1, ext + 36, f) == ext + 36;
        }
    }
    if (!ok) std::fprintf(stderr, "tarvo-assetgen: cannot adjust the gapless tag of %s\n", path.c_str());
    // The file is closed on every path after a successful open; the result is false if the tag was
    // not patched or if closing fails.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

bool write_mp3(const std::string& path, const Samples& loop_or_sound, int kbps, bool loop) {
    Samples s;
    if (loop) {
        // A loop of 100000 samples, with c = 1152, becomes 102304 samples. A loop of 500 samples
        // takes c = 500 and is encoded as three copies of itself, 1500 samples in all.
        size_t n = loop_or_sound.size(), c = std::min(LOOP_CONTEXT, n);
        s.insert(s.end(), loop_or_sound.end() - long(c), loop_or_sound.end());
        s.insert(s.end(), loop_or_sound.begin(), loop_or_sound.end());
        s.insert(s.end(), loop_or_sound.begin(), loop_or_sound.begin() + long(c));
    } else {
        s = loop_or_sound;
    }
    std::string wav = path + ".tmp.wav";
    if (!write_wav(wav, s)) return false;
    // Constant bit rate, mono; LAME's info tag records the encoder delay and
    // padding, so gapless decoders give back exactly these samples.
    std::string cmd = "lame --quiet --noreplaygain -m m -b " + std::to_string(kbps) + " '" + wav + "' '" + path + "'";
    int rc = std::system(cmd.c_str());
    // The temporary WAV is removed whether or not lame succeeded.
    std::filesystem::remove(wav);
    if (rc != 0) {
        std::fprintf(stderr, "tarvo-assetgen: lame failed for %s (is the lame package installed?)\n", path.c_str());
        return false;
    }
    if (loop) {
        size_t c = std::min(LOOP_CONTEXT, loop_or_sound.size());
        // c is recomputed just as above, so the delay and padding grow by exactly the number of
        // samples added at each end.
        return widen_gapless_tag(path, c, c);
    }
    return true;
}
