// Writing rendered samples: 16-bit mono WAV, and MP3 through the LAME encoder.
#pragma once
#include <string>

#include "synth.h"

bool write_wav(const std::string& path, const Samples& s);
// Encodes through the `lame` command at the given constant bit rate (kbit/s).
// A loop is encoded with a little of its own end before it and of its start
// after it, and the encoder-delay and padding fields of LAME's info tag are
// widened to cover them: gapless decoders give back exactly the loop, and its
// edges are coded with the music that really surrounds them, so the seam
// carries no encoder edge.
bool write_mp3(const std::string& path, const Samples& s, int kbps, bool loop = false);
