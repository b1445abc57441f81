// Command line and input script of the headless simulator.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The largest frame number the command line and the input script accept.
constexpr int MAX_FRAMES = 100000000;

struct ScriptLine {
    int from = 1;
    int to = 1;
    bool pad = false; // false: keyboard scan code
    int pad_number = 0;
    int value = 0;    // scan code or joypad state word
    std::string text; // typed at the line's frame, when not empty
};

struct Shot {
    int frame = 0;
    std::string path;
};

struct SimArgs {
    unsigned long long seed = 1;
    int frames = 600;
    bool frames_given = false;
    std::string replay_path; // play a replay file's start and input
    std::string record_path; // write this run's start and input as a replay file
    int host_port = 0;       // host a network battle on this port for net_players players
    int net_players = 2;
    std::string join_host; // join a network battle
    int join_port = 0;
    std::string lobby;     // HOST[:PORT] of the lobby: with host_port, register a room
    std::string room;      // join the lobby's room of this code
    bool relay = false;    // through the lobby's relay even where a direct path opens
    bool discover = false; // list the games on the local network and end
    int net_menus = 0;     // through the network menus: the length of the match they start
    int menu_port = 0;     // where a game hosted from the menus listens (0: the default)
    std::string input_path;
    std::vector<int> dump_at;
    int dump_every = 0;
    std::vector<Shot> shots;
    std::string start; // "", "battle", "ending" (the congratulations screen) or "story"
    int start_world = 0;
    int start_stage = 0;
    std::vector<std::string> slots;
    std::string language = "ja"; // "ja" or "en": the texts shown and dumped
};

// The slot kind a --slots entry names (MAN, COM, anything else OFF).
int slot_kind(const std::string& name);
// A network battle from the command line: hosting, or joining by address or by room code.
bool network_battle(const SimArgs& args);
// Parses the command line; on failure returns false with a one-line message in error.
bool parse_sim_args(int argc, char** argv, SimArgs& out, std::string& error);
// Parses an input script; on failure returns false with a message naming the line.
bool parse_script(const std::string& text, std::vector<ScriptLine>& out, std::string& error);
// The largest input script read.
constexpr std::size_t MAX_SCRIPT_BYTES = std::size_t{16} << 20;
// Reads and parses the input script file, a plain file of at most MAX_SCRIPT_BYTES; on
// failure returns false with a one-line message.
bool read_script_file(const std::string& path, std::vector<ScriptLine>& out, std::string& error);

// Plays a script frame by frame: the lines held in each frame, found from an index by first
// frame instead of a pass over the whole script. Frames are asked for in increasing order.
class ScriptCursor {
  public:
    explicit ScriptCursor(std::vector<ScriptLine> lines);
    const std::vector<ScriptLine>& held_at(int frame);

  private:
    std::vector<ScriptLine> lines_; // by first frame
    std::size_t next_ = 0;          // the first line not yet started
    std::vector<ScriptLine> held_;
};
