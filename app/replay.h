// Replay files: how a game began (kind, seed, settings) and every frame's input words.
// Little-endian, versioned, with a checksum of the whole file at its end.
#pragma once

#include "app/game_start.h"
#include "input/input.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr int REPLAY_VERSION = 1;
// The largest replay file read: a day of play takes a little less.
constexpr std::size_t MAX_REPLAY_BYTES = std::size_t{40} << 20;

struct Replay {
    GameStart start;
    std::vector<InputWords> frames; // frame 1 first
};

std::vector<std::uint8_t> encode_replay(const Replay& replay);
// Checks everything before use; on failure returns false with a one-line reason.
bool decode_replay(std::span<const std::uint8_t> bytes, Replay& out, std::string& error);

// Writes through a temporary file and a rename, so a crash never leaves half a file.
bool save_replay(const std::string& path, const Replay& replay, std::string& error);
// Only a plain file of at most MAX_REPLAY_BYTES is read.
bool load_replay(const std::string& path, Replay& out, std::string& error);
// Whether save_replay could write path, checked before a game is played to be recorded.
bool check_replay_path(const std::string& path, std::string& error);
