// A league: many seeded battle rounds between computer players of chosen strengths (and
// players who press nothing), played headless, and the table of what happened.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Entity;

enum class LeagueSlot { Off, Idle, Easy, Normal, Hard };

struct LeagueOptions {
    int rounds = 200;
    unsigned seed = 1;
    std::array<LeagueSlot, 4> slots{LeagueSlot::Hard, LeagueSlot::Hard, LeagueSlot::Hard,
                                    LeagueSlot::Hard};
    // The battle rules' time limit in frames (3:00 by default).
    int time_limit = 10800;
    bool sudden_death = false;
    // The second half of the rounds is played from this seed on, a block of its own; 0 for
    // the seed right after the first half's.
    unsigned second_seed = 0;
};

enum DeathCause {
    DEATH_OWN_BOMB,
    // Its own flame and another player's on the tile at once.
    DEATH_SHARED_BOMB,
    DEATH_OTHERS_BOMB,
    DEATH_FALLING_BLOCK,
    DEATH_OTHER,
    DEATH_CAUSES
};

// Whose action took away a player's last way to live: the frame after which the model left it
// no ground to stand on once every blast is over, and who laid, kicked, punched or set off the
// bomb that did it (none: its own step did).
enum NoReturn { NO_RETURN_SELF, NO_RETURN_TRAPPED, NO_RETURN_UNFORESEEN, NO_RETURNS };
// What a player did in the frame it lost its last way by its own doing: a step, standing
// where it was, laying a bomb, kicking or punching one.
enum SelfAction { SELF_STEP, SELF_STAND, SELF_BOMB, SELF_KICK, SELF_ACTIONS };

struct LeagueResult {
    int rounds = 0;
    int single_winner = 0;
    int draws = 0;
    int time_outs = 0;
    // Frames each round was played for, in round order.
    std::vector<int> round_frames;
    std::array<int, DEATH_CAUSES> deaths{};
    // Deaths of computer players by their point of no return, and of those whose flame it was
    // (its own, shared or another's: the first three death causes).
    std::array<std::array<int, 3>, NO_RETURNS> no_return{};
    // Of the self-inflicted deaths, what the player did in the frame it lost its way.
    std::array<int, SELF_ACTIONS> self_actions{};
    // The same deaths by a stricter point of no return, where the first move takes time:
    // standing a whole step, or a step to a free tile beside, on it from half a step on, with
    // the tile left behind not burning until the body is off it. A player whose own tile burns
    // before it could be off lost its way earlier than the test above says.
    std::array<int, NO_RETURNS> timed_no_return{};
    std::array<int, SELF_ACTIONS> timed_self_actions{};
    // The plain verdicts again, for each slot: whose deaths they were.
    std::array<std::array<int, NO_RETURNS>, 4> slot_no_return{};
    // Frames a computer player was alive, and those it did not move in.
    std::int64_t com_frames = 0;
    std::int64_t still_frames = 0;
    // Of those, the frames it was forced to stand: no tile beside it that it could walk to
    // and still live once every blast is over.
    std::int64_t forced_frames = 0;
    // Of the frames it chose to stand, those with no calm tile beside it to go to: every tile
    // it could walk to lies in a blast still to come, so it waits for the flames to pass.
    std::int64_t waiting_frames = 0;
    // The longest time a computer player walked back and forth between two tiles.
    int longest_oscillation = 0;
    std::array<int, 4> wins{};
    // The rounds and single winners of each seed block.
    std::array<int, 2> block_rounds{};
    std::array<int, 2> block_single_winner{};
    // Rounds in which each slot died before any other player.
    std::array<int, 4> first_deaths{};
    // Rounds of one computer player against players who press nothing: the frame the first of
    // them died (-1 when none did) and the least frames the rules allow for it at the hunter's
    // starting power, both in round order.
    std::vector<int> idle_kill_frames;
    std::vector<int> idle_least_frames;
    // Time of every pass of the computer players, in nanoseconds.
    std::vector<std::int64_t> think_ns;
};

// The least frames in which the hunter, laying one bomb at a time with its flame length and
// pace now, could bomb the target if the target never moved: each soft block on the way must
// be opened by a bomb of its own, one after another (a fuse and the flames' burning each),
// then the last bomb's fuse, and the steps walked. -1 when no way leads there.
int least_frames_to_bomb(const Entity& hunter, const Entity& target);

// "off", "idle" (a human who presses nothing), "easy", "normal" or "hard".
bool parse_league_slot(const std::string& text, LeagueSlot& out);
const char* league_slot_name(LeagueSlot slot);
// Plays the rounds; the platform layer must be running with the game's data found.
LeagueResult play_league(const LeagueOptions& options);
std::string league_table(const LeagueOptions& options, const LeagueResult& result);
