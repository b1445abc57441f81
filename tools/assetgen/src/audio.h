// Sound effects and music tracks: rendered by our synthesiser and written
// as WAV or, through LAME, as MP3.
#pragma once
#include <functional>
#include <string>

using PathFilter = std::function<bool(const std::string&)>;

bool make_effects(const std::string& data_dir, const PathFilter& wanted);
bool make_music(const std::string& data_dir, const PathFilter& wanted);
