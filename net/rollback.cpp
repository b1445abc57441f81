#include "net/rollback.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {

constexpr int MAX_WORDS_PER_MESSAGE = 64;
// Keeping in step is planned once a second, from the least views of that second (the
// least, as jitter and loss only ever make a view larger), and a machine ahead holds back
// one tick at a time, at most four times a second, so that nobody sees a jump.
// A lead of one frame is within what the views can tell apart and is left alone.
constexpr int SYNC_PERIOD = 60;
constexpr int WAIT_SPACING = 15;
constexpr int MAX_WAITS = SYNC_PERIOD / WAIT_SPACING;
constexpr int SYNC_SLACK = 1;

} // namespace

RollbackSession::RollbackSession(const RollbackConfig& config, RollbackGame& game)
    : config_(config), game_(game), ring_(config.ring_size()) {
    // Frames 1..delay belong to nobody's presses: every machine knows them as empty.
    for (int p = 1; p <= 4; ++p)
        if (config_.players[static_cast<std::size_t>(p)])
            known_[static_cast<std::size_t>(p)].assign(
                static_cast<std::size_t>(config_.input_delay), 0);
    own_view_.fill(INT_MAX);
    peer_view_.fill(INT_MAX);
    game_.save(slot_of(0));
}

int RollbackSession::slot_of(int frame) const {
    return frame % ring_;
}

InputWord RollbackSession::word_for(int player, int frame) const {
    const auto p = static_cast<std::size_t>(player);
    if (!config_.players[p] || (dropped_from_[p] && frame >= dropped_from_[p])) return 0;
    const std::vector<InputWord>& words = known_[p];
    if (frame <= static_cast<int>(words.size())) return words[static_cast<std::size_t>(frame - 1)];
    return words.empty() ? 0 : words.back();
}

// How far this machine's confirmed frames may go with a player's words: a lost player's words
// are awaited up to the frame before the one it stands still from.
int RollbackSession::contiguous(int player) const {
    const auto p = static_cast<std::size_t>(player);
    if (!config_.players[p]) return INT_MAX;
    const int size = static_cast<int>(known_[p].size());
    return dropped_from_[p] && size >= dropped_from_[p] - 1 ? INT_MAX : size;
}

// The frame up to which this machine holds a player's words without a gap, as it tells others.
int RollbackSession::holds(int player) const {
    const auto p = static_cast<std::size_t>(player);
    if (!config_.players[p]) return 0;
    const int size = static_cast<int>(known_[p].size());
    return dropped_from_[p] ? std::min(size, dropped_from_[p] - 1) : size;
}

// The frame up to which every other machine holds a player's words, as far as this machine
// can tell, and at most upto. A machine plays at most max_prediction frames past its
// confirmed input, so it holds every player's words at least that far behind its own latest
// word, even over a transport that carries no acknowledgements.
int RollbackSession::held_by_others(int player, int upto) const {
    int least = upto;
    for (int q = 1; q <= 4; ++q) {
        if (!remote(q)) continue;
        int ack = contiguous(q) - config_.input_delay - config_.max_prediction;
        if (const auto it = acks_by_peer_.find(q); it != acks_by_peer_.end())
            ack = std::max(ack, it->second[static_cast<std::size_t>(player)]);
        least = std::min(least, ack);
    }
    return std::max(least, 0);
}

bool RollbackSession::remote(int player) const {
    const auto p = static_cast<std::size_t>(player);
    return player != config_.local_player && config_.players[p] && !dropped_from_[p];
}

bool RollbackSession::hosting() const {
    return config_.host_player != 0 && config_.host_player == config_.local_player;
}

bool RollbackSession::within_reach(long long frame) const {
    return frame >= static_cast<long long>(current_) - config_.reach() &&
           frame <= static_cast<long long>(current_) + config_.reach();
}

// A real peer's message names frames near this machine's own, acknowledges no frame far
// ahead of it nor more of this machine's words than it made, and carries no more words than
// a session sends at once.
bool RollbackSession::acceptable(const SessionMessage& message) const {
    switch (message.kind) {
    case SessionMessage::CHECKSUM:
        return message.frame >= 1 && message.frame % config_.checksum_interval == 0 &&
               within_reach(message.frame);
    case SessionMessage::DROP:
        return config_.host_player != 0 && !hosting() && message.frame >= 1 &&
               within_reach(message.frame);
    case SessionMessage::INPUT:
        break;
    }
    const auto count = static_cast<long long>(message.words.size());
    if (message.frame < 1 || count > MAX_WORDS_PER_MESSAGE || !within_reach(message.frame) ||
        !within_reach(message.frame + count - 1))
        return false;
    // An acknowledgement may lag any amount (a lost player's words end where it stands still
    // from), but never leads.
    for (int p = 1; p <= 4; ++p) {
        const int ack = message.acks[static_cast<std::size_t>(p)];
        if (ack < 0 || ack > static_cast<long long>(current_) + config_.reach()) return false;
    }
    return message.acks[static_cast<std::size_t>(config_.local_player)] <=
           static_cast<int>(known_[static_cast<std::size_t>(config_.local_player)].size());
}

// Each machine sees the other's newest word one trip late, so when both run in step the
// two views are equal, and when this machine runs a frames ahead its own view is larger
// by a and the other's smaller by a.
void RollbackSession::note_views() {
    const int mine = contiguous(config_.local_player);
    for (int p = 1; p <= 4; ++p)
        if (remote(p)) {
            auto& view = own_view_[static_cast<std::size_t>(p)];
            view = std::min(view, mine - contiguous(p));
        }
}

// The views of a period in which this machine held back mix the moments before and after,
// so the plan waits for a period without.
void RollbackSession::plan_waits() {
    int lead = 0;
    for (int p = 1; p <= 4; ++p) {
        const auto i = static_cast<std::size_t>(p);
        if (remote(p) && own_view_[i] != INT_MAX && peer_view_[i] != INT_MAX)
            lead = std::max(lead, (own_view_[i] - peer_view_[i]) / 2);
    }
    if (!held_back_) waits_due_ = std::clamp(lead - SYNC_SLACK, 0, MAX_WAITS);
    held_back_ = false;
    own_view_.fill(INT_MAX);
    peer_view_.fill(INT_MAX);
}

int RollbackSession::confirmed_frame() const {
    int c = INT_MAX;
    for (int p = 1; p <= 4; ++p) c = std::min(c, contiguous(p));
    return c;
}

bool RollbackSession::finished() const {
    return config_.last_frame > 0 && current_ == config_.last_frame &&
           confirmed_frame() >= config_.last_frame && first_wrong_ == 0;
}

bool RollbackSession::has_all_input() const {
    return config_.last_frame > 0 && confirmed_frame() >= config_.last_frame;
}

bool RollbackSession::drop_player(int player, int from) {
    if (player < 1 || player > 4 || player == config_.local_player) return false;
    const auto p = static_cast<std::size_t>(player);
    if (!config_.players[p] || dropped_from_[p]) return false;
    // A frame the ring can still play again, and not beyond the reach of a real peer.
    if (from < std::max(1, current_ - ring_ + 2) || !within_reach(from)) return false;
    dropped_from_[p] = from;
    acks_by_peer_.erase(player);
    // Frames already played with a prediction other than standing still are played again.
    for (int f = from; f <= current_; ++f)
        if (used_[static_cast<std::size_t>(f - 1)][p] != 0) {
            first_wrong_ = first_wrong_ ? std::min(first_wrong_, f) : f;
            break;
        }
    return true;
}

// A player that leaves once every word of a match of set length is here has left nothing
// out: its goodbye may overtake the host's last frames, and is no loss.
void RollbackSession::lose_player(int player) {
    if (!hosting() || !remote(player) || has_all_input()) return;
    const int from = holds(player) + 1;
    if (!drop_player(player, from)) return;
    SessionMessage m;
    m.kind = SessionMessage::DROP;
    m.player = player;
    m.frame = from;
    outgoing_.push_back(std::move(m));
}

bool RollbackSession::host_lost() const {
    return config_.host_player != 0 && !hosting() && !has_all_input() &&
           !dropped_from_[static_cast<std::size_t>(config_.host_player)] &&
           silent_[static_cast<std::size_t>(config_.host_player)] >= config_.silence_limit;
}

// The host gives up a player silent for the silence limit; the others watch the host alone,
// as every message reaches them through it.
void RollbackSession::watch_silence() {
    if (config_.host_player == 0 || has_all_input()) return;
    for (int p = 1; p <= 4; ++p) {
        if (!remote(p) || (!hosting() && p != config_.host_player)) continue;
        auto& silent = silent_[static_cast<std::size_t>(p)];
        silent = std::min(silent + 1, config_.silence_limit);
        if (silent == config_.silence_limit && hosting()) lose_player(p);
    }
}

void RollbackSession::simulate(int frame) {
    InputWords words{};
    for (int p = 1; p <= 4; ++p) words[static_cast<std::size_t>(p)] = word_for(p, frame);
    if (frame <= static_cast<int>(used_.size()))
        used_[static_cast<std::size_t>(frame - 1)] = words;
    else
        used_.push_back(words);
    game_.advance(words);
    game_.save(slot_of(frame));
    if (frame % config_.checksum_interval == 0) sums_[frame] = game_.checksum();
    current_ = frame;
}

void RollbackSession::roll_back() {
    const int from = first_wrong_;
    first_wrong_ = 0;
    if (from < 1 || from > current_) return;
    // The ring holds every frame back to the oldest one a late input can change.
    if (current_ - (from - 1) >= ring_) {
        if (!stats_.desync_frame) {
            stats_.desync_frame = from;
            stats_.desync_seen_at = current_;
        }
        return;
    }
    const int target = current_;
    game_.restore(slot_of(from - 1));
    game_.replaying(true);
    for (int f = from; f <= target; ++f) simulate(f);
    game_.replaying(false);
    const int length = target - from + 1;
    ++stats_.rollbacks;
    stats_.resimulated += length;
    stats_.longest_rollback = std::max(stats_.longest_rollback, length);
}

void RollbackSession::tick(InputWord local) {
    watch_silence();
    if (first_wrong_) roll_back();
    if (++ticks_ % SYNC_PERIOD == 0) plan_waits();
    const int next = current_ + 1;
    const bool ended = config_.last_frame > 0 && next > config_.last_frame;
    if (!ended) {
        if (next - confirmed_frame() > config_.max_prediction) {
            ++stats_.stalls;
        } else if (waits_due_ > 0 && ticks_ % WAIT_SPACING == 0) {
            --waits_due_;
            ++stats_.waits;
            held_back_ = true;
        } else {
            auto& mine = known_[static_cast<std::size_t>(config_.local_player)];
            if (config_.last_frame == 0 || static_cast<int>(mine.size()) < config_.last_frame)
                mine.push_back(local & INPUT_WORD_MASK);
            simulate(next);
            ++stats_.frames;
        }
    }
    exchange_checksums();
    note_views();

    // The local words every other machine may still miss, and what this machine holds; the
    // host also passes on the words of a lost player that others still miss.
    const int size =
        static_cast<int>(known_[static_cast<std::size_t>(config_.local_player)].size());
    send_words(config_.local_player, held_by_others(config_.local_player, size) + 1, size);
    for (int p = 1; p <= 4; ++p) {
        const int last = dropped_from_[static_cast<std::size_t>(p)] - 1;
        if (hosting() && last > 0 && holds(p) == last)
            if (const int held = held_by_others(p, last); held < last)
                send_words(p, held + 1, last);
    }
}

// Words of a player from a frame on, at most a message's worth; the local player's words
// carry this machine's acknowledgements.
void RollbackSession::send_words(int player, int from, int last) {
    SessionMessage m;
    m.kind = SessionMessage::INPUT;
    m.player = player;
    m.frame = from;
    const auto& words = known_[static_cast<std::size_t>(player)];
    for (int f = from; f <= std::min(last, from + MAX_WORDS_PER_MESSAGE - 1); ++f)
        m.words.push_back(words[static_cast<std::size_t>(f - 1)]);
    if (player == config_.local_player)
        for (int p = 1; p <= 4; ++p) m.acks[static_cast<std::size_t>(p)] = holds(p);
    outgoing_.push_back(std::move(m));
}

void RollbackSession::receive(const SessionMessage& message) {
    const int q = message.player;
    if (q < 1 || q > 4 || q == config_.local_player) return;
    const auto p = static_cast<std::size_t>(q);
    if (!config_.players[p]) return;
    if (!acceptable(message)) {
        ++stats_.refused;
        return;
    }
    if (message.kind == SessionMessage::DROP) {
        drop_player(q, message.frame);
        return;
    }
    if (dropped_from_[p]) {
        // The host passes on a lost player's words up to the frame it stands still from.
        if (message.kind == SessionMessage::INPUT) take_words(q, message, dropped_from_[p] - 1);
        return;
    }
    if (message.kind == SessionMessage::CHECKSUM) {
        peer_sums_[message.frame][q] = message.checksum;
        return;
    }
    acks_by_peer_[q] = message.acks;
    // The sender's view of this machine; a sender that sends no acknowledgements has none.
    if (const int holds_mine = message.acks[static_cast<std::size_t>(config_.local_player)];
        holds_mine > 0 && !message.words.empty())
        peer_view_[p] = std::min(
            peer_view_[p], message.frame + static_cast<int>(message.words.size()) - 1 - holds_mine);
    // Usable: the message brings words, or this machine is not waiting for that player's
    // (repeats of old words alone cannot hold a match up).
    const std::size_t before = known_[p].size();
    take_words(q, message, INT_MAX);
    if (known_[p].size() > before || static_cast<int>(known_[p].size()) > confirmed_frame())
        silent_[p] = 0;
}

// The words of a message that continue a player's known words, up to a frame.
void RollbackSession::take_words(int player, const SessionMessage& message, int upto) {
    const auto p = static_cast<std::size_t>(player);
    std::vector<InputWord>& words = known_[p];
    for (std::size_t i = 0; i < message.words.size(); ++i) {
        const int f = message.frame + static_cast<int>(i);
        if (f > upto) break;
        if (f <= static_cast<int>(words.size())) continue;
        if (f > static_cast<int>(words.size()) + 1) break; // a gap: the sender repeats it later
        const InputWord w = message.words[i] & INPUT_WORD_MASK;
        if (f <= current_ && used_[static_cast<std::size_t>(f - 1)][p] != w)
            first_wrong_ = first_wrong_ ? std::min(first_wrong_, f) : f;
        words.push_back(w);
    }
}

void RollbackSession::exchange_checksums() {
    const int confirmed = std::min(confirmed_frame(), current_);
    const int interval = config_.checksum_interval;
    for (int k = (checksum_sent_ / interval + 1) * interval; k <= confirmed; k += interval) {
        SessionMessage m;
        m.kind = SessionMessage::CHECKSUM;
        m.player = config_.local_player;
        m.frame = k;
        m.checksum = sums_[k];
        outgoing_.push_back(std::move(m));
        checksum_sent_ = k;
    }
    for (auto it = peer_sums_.begin(); it != peer_sums_.end() && it->first <= confirmed;) {
        const auto own = sums_.find(it->first);
        for (const auto& [player, sum] : it->second)
            if (own != sums_.end() && sum != own->second && !stats_.desync_frame) {
                stats_.desync_frame = it->first;
                stats_.desync_seen_at = current_;
            }
        it = peer_sums_.erase(it);
    }
    // Sums of frames long confirmed and compared are no longer needed.
    while (!sums_.empty() && sums_.begin()->first + 60 * interval < confirmed)
        sums_.erase(sums_.begin());
}

std::vector<SessionMessage> RollbackSession::take_outgoing() {
    return std::exchange(outgoing_, {});
}

std::vector<InputWords> RollbackSession::confirmed_inputs() const {
    std::vector<InputWords> frames;
    const int last = std::min(confirmed_frame(), current_);
    for (int f = 1; f <= last; ++f) frames.push_back(used_[static_cast<std::size_t>(f - 1)]);
    return frames;
}
