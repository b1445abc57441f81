// Rollback play between machines, independent of the transport: each machine simulates
// every frame at once with the inputs it has, predicting a missing remote input as a
// repeat of that player's last known one; when a real input differs from the prediction,
// it restores the moment before that frame and plays the frames since again. Checksums of
// confirmed frames are compared between machines, so a desync never goes unnoticed. A
// machine that runs ahead of the others (as the host does, having started first) holds back
// a tick now and then until it is in step, rather than predicting further than it needs to.
//
// Whatever a peer sends is checked against this machine's own frame: frames and
// acknowledgements beyond the reach of a real peer are refused and counted, so no message can
// push the arithmetic past its range or the memory past a few seconds of words. One machine,
// the host, decides when a silent player is lost and from which frame it stands still; it
// tells the others that frame and passes on the words they still miss, so every machine plays
// the same frames without it.
#pragma once

#include "input/input.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

// What the session needs from the game it drives.
class RollbackGame {
  public:
    virtual ~RollbackGame() = default;
    virtual void save(int slot) = 0;
    virtual void restore(int slot) = 0;
    virtual void advance(const InputWords& words) = 0;
    virtual std::uint64_t checksum() = 0;
    // Set while frames are played again, so they do not sound twice.
    virtual void replaying(bool) {}
};

struct RollbackConfig {
    std::array<bool, 5> players{}; // player numbers played by some machine
    int local_player = 1;
    int input_delay = 2; // frames between pressing and the frame the press belongs to
    // Frames the simulation may run ahead of confirmed input. Between two joiners an input
    // crosses the host, twice the one-way delay: at 150 ms round trip with jitter and loss
    // that is 10 to 14 frames, and input delay plus this window must cover it to avoid stalls.
    int max_prediction = 16;
    int checksum_interval = 30;
    int last_frame = 0; // 0: no end; otherwise the session stops after this frame
    // The player whose machine decides when a player is lost (0: nobody does), and the ticks
    // without a usable input message after which it does so; the other machines give the host
    // itself up after as long.
    int host_player = 0;
    int silence_limit = 180;

    // The saved moments a game keeps: every frame a late input can still change, and the
    // one before the oldest of them.
    int ring_size() const { return max_prediction + 2; }
    // How far from this machine's frame a real peer's frames and acknowledgements can lie:
    // a peer runs at most a prediction window and a delay ahead of or behind this machine,
    // repeats words a window and a delay further back, and its messages may be a second late.
    int reach() const { return 3 * (max_prediction + input_delay) + 60; }
};

// One message between sessions. An input message carries the sender's words from
// first_frame on, and for every player the last frame up to which the sender holds that
// player's words without a gap (so each sender knows what it still has to repeat). The host
// also sends the words of a player it lost (under that player's number) and the drop itself.
struct SessionMessage {
    enum Kind { INPUT, CHECKSUM, DROP } kind = INPUT;
    int player = 0; // DROP: the player lost
    int frame = 0;  // INPUT: the frame of words[0]; CHECKSUM: the frame summed; DROP: the first
                    // frame the player stands still
    std::vector<InputWord> words;
    std::array<int, 5> acks{};
    std::uint64_t checksum = 0;
};

struct RollbackStats {
    int frames = 0; // frames advanced
    int stalls = 0; // ticks that could not advance, too far ahead of confirmed input
    int waits = 0;  // ticks held back on purpose, to fall in step with a machine behind
    int rollbacks = 0;
    int resimulated = 0; // frames played again
    int longest_rollback = 0;
    int desync_frame = 0;   // the first frame whose checksums differ; 0 = none
    int desync_seen_at = 0; // the frame this machine had reached when it saw the difference
    int refused = 0;        // messages refused as beyond the reach of a real peer
};

class RollbackSession {
  public:
    RollbackSession(const RollbackConfig& config, RollbackGame& game);

    // One tick of the machine's 60 Hz loop: takes the local player's word, plays the
    // frames the inputs allow (rolling back if needed) and queues the messages to send.
    void tick(InputWord local);
    void receive(const SessionMessage& message);
    std::vector<SessionMessage> take_outgoing();

    // A player whose machine is gone stands still from the given frame on; its words before
    // that frame are still awaited. False when that frame is out of reach.
    bool drop_player(int player, int from_frame);
    // On the host: the player is lost, standing still from the first frame of which the host
    // lacks its word; the others are told. The host does this by itself for a player silent
    // for the silence limit.
    void lose_player(int player);
    // On a machine other than the host: the host was silent for the silence limit.
    bool host_lost() const;
    // The players lost so far, each with the frame it stands still from (0: playing).
    const std::array<int, 5>& dropped() const { return dropped_from_; }

    int frame() const { return current_; }
    const RollbackConfig& config() const { return config_; }
    int confirmed_frame() const;
    bool finished() const;
    // A match of a set length whose every player's words are here to its last frame: what is
    // left is played locally, so nobody's leaving can change it any more.
    bool has_all_input() const;
    const RollbackStats& stats() const { return stats_; }
    // The words every frame was finally played with, for a local run of the same input.
    std::vector<InputWords> confirmed_inputs() const;
    // The ring slot that holds the state after a frame still in the ring.
    int slot_of(int frame) const;

  private:
    InputWord word_for(int player, int frame) const;
    int contiguous(int player) const;
    int holds(int player) const;
    int held_by_others(int player, int upto) const;
    bool remote(int player) const;
    bool hosting() const;
    bool within_reach(long long frame) const;
    bool acceptable(const SessionMessage& message) const;
    void watch_silence();
    void send_words(int player, int from, int last);
    void take_words(int player, const SessionMessage& message, int upto);
    void note_views();
    void plan_waits();
    void simulate(int frame);
    void roll_back();
    void exchange_checksums();

    RollbackConfig config_;
    RollbackGame& game_;
    int current_ = 0;
    int ring_ = 0;
    std::array<std::vector<InputWord>, 5> known_{}; // known_[p][f - 1]: player p's word of frame f
    std::array<int, 5> dropped_from_{};             // 0 = playing
    std::array<int, 5> silent_{}; // ticks since each remote player's last usable input
    std::map<int, std::array<int, 5>> acks_by_peer_;
    std::vector<InputWords> used_;      // used_[f - 1]: the words frame f was played with
    std::map<int, std::uint64_t> sums_; // own checksums of played frames
    std::map<int, std::map<int, std::uint64_t>> peer_sums_; // frame -> player -> sum
    int checksum_sent_ = 0;
    int first_wrong_ = 0;
    // Keeping in step: per remote player, the least this period of how far this machine's
    // newest word was ahead of that player's, and of how far that player saw itself ahead.
    int ticks_ = 0;
    std::array<int, 5> own_view_{};
    std::array<int, 5> peer_view_{};
    int waits_due_ = 0;
    bool held_back_ = false; // a wait in the period being viewed
    std::vector<SessionMessage> outgoing_;
    RollbackStats stats_;
};
