/*
 * Plays a network battle on top of a rollback session. make_start assigns the host slot 1 and the
 * joiners the other MAN slots. NetMatch maps link player numbers to slots both ways, so the
 * session counts by slot and the link by player. Each tick narrows the link's frame window, feeds
 * polled events through take() as session messages, and advances the session over the game. It
 * then turns the session's outgoing messages into link messages with send() and ends the match
 * when the host is lost. A match is over once end_reason_ is not empty, and the first reason given
 * is kept.
 */
#include "net/net_match.h"

#include "app/game_start.h"
#include "kit/kit.h"
#include "ui/hud.h"
#include "ui/texts.h"

#include <algorithm>
#include <cstdio>
#include <utility>

// Example: slots 2..4 set MAN, COM, MAN with joiners {2,3} give slot 2 to player 2, leave slot 3
// to COM and give slot 4 to player 3; with joiners {2} only, slot 4 turns OFF. Joiners beyond the
// MAN slots get no slot. Wins start at zero.
net::Start make_start(const GameSettings& settings, const std::vector<int>& joiners,
                      std::uint64_t seed) {
    net::Start start;
    start.seed = seed;
    start.settings = settings;
    start.settings.wins.fill(0);
    start.settings.slot_modes[1] = SLOT_MAN;
    start.slot_owner[1] = 1;
    std::size_t next = 0;
    for (int s = 2; s <= 4; ++s) {
        auto& mode = start.settings.slot_modes[static_cast<std::size_t>(s)];
        if (mode != SLOT_MAN) continue;
        if (next < joiners.size())
            start.slot_owner[static_cast<std::size_t>(s)] = joiners[next++];
        else
            mode = SLOT_OFF;
    }
    return start;
}

std::optional<net::Start> start_for_joiners(net::Link& link, const GameSettings& settings,
                                            std::uint64_t seed) {
    // Nothing is sent when nobody has joined.
    if (link.players().empty()) return std::nullopt;
    net::Start start = make_start(settings, link.players(), seed);
    link.send_all(start);
    return start;
}

// Slots with no owner in 1..4 are not session players. host_player is the slot of link player 1,
// which make_start always puts in slot 1.
NetMatch::NetMatch(net::Link& link, const net::Start& start, int last_frame) : link_(link) {
    RollbackConfig config;
    for (int s = 1; s <= 4; ++s) {
        const int owner = start.slot_owner[static_cast<std::size_t>(s)];
        if (owner < 1 || owner > 4) continue;
        slot_of_player_[static_cast<std::size_t>(owner)] = s;
        player_of_slot_[static_cast<std::size_t>(s)] = owner;
        config.players[static_cast<std::size_t>(s)] = true;
    }
    local_slot_ = slot_of_player_[static_cast<std::size_t>(link.local_player())];
    config.local_player = local_slot_;
    config.host_player = slot_of_player_[1];
    config.last_frame = last_frame;
    GameStart begin;
    begin.kind = START_BATTLE;
    begin.seed = start.seed;
    begin.settings = start.settings;
    // Every machine begins the same battle from the Start's seed and settings before the game and
    // session are built over it.
    begin_game(begin);
    game_ = std::make_unique<PlayGame>(config);
    session_ = std::make_unique<RollbackSession>(config, *game_);
}

void NetMatch::take(const net::LinkEvent& event) {
    if (over()) return;
    // Players outside 1..4, or with no slot, map to slot 0, and received messages from them are
    // ignored below.
    const int slot = event.player >= 1 && event.player <= 4
                         ? slot_of_player_[static_cast<std::size_t>(event.player)]
                         : 0;
    SessionMessage m;
    m.player = slot;
    if (event.kind == net::LinkEvent::Disconnected) {
        if (link_.is_host()) {
            // Only the host gives a player up; the session tells the others.
            session_->lose_player(slot);
        } else if (event.player == 1) {
            // A joiner reaches the others only through the host: without it there is no match,
            // unless every word of a match of set length is already here.
            if (!session_->has_all_input()) end(event.text);
        } else if (const auto* bye = std::get_if<net::Bye>(&event.message); bye && slot) {
            m.kind = SessionMessage::DROP;
            m.frame = bye->frame;
            session_->receive(m);
        }
        return;
    }
    if (event.kind != net::LinkEvent::Received || !slot) return;
    if (const auto* input = std::get_if<net::Input>(&event.message)) {
        m.kind = SessionMessage::INPUT;
        // Words travel newest first under the newest frame. Example: frame 10, count 3, words w10
        // w9 w8 become first frame 8 with w8 w9 w10.
        m.frame = input->frame - input->count + 1;
        for (int k = input->count - 1; k >= 0; --k)
            m.words.push_back(static_cast<InputWord>(input->words[static_cast<std::size_t>(k)]));
        for (int p = 1; p <= 4; ++p)
            if (const int s = slot_of_player_[static_cast<std::size_t>(p)])
                m.acks[static_cast<std::size_t>(s)] = input->acks[static_cast<std::size_t>(p)];
        session_->receive(m);
    } else if (const auto* sum = std::get_if<net::Checksum>(&event.message)) {
        m.kind = SessionMessage::CHECKSUM;
        m.frame = sum->frame;
        m.checksum = sum->value;
        session_->receive(m);
    }
}

void NetMatch::send(const SessionMessage& message) {
    // The session names the slot; the link needs the player number.
    const int player = player_of_slot_[static_cast<std::size_t>(message.player)];
    if (message.kind == SessionMessage::CHECKSUM) {
        link_.send_all(net::Checksum{message.frame, player, message.checksum});
        return;
    }
    if (message.kind == SessionMessage::DROP) {
        // The link drops the player, and everyone is told with a Bye naming the frame.
        link_.drop(player);
        link_.send_all(net::Bye{player, message.frame});
        return;
    }
    // INPUT_HISTORY words at most per packet, each packet naming its newest frame; the
    // acknowledgements travel by link player number, the session counts by slot.
    const int total = static_cast<int>(message.words.size());
    // Example: first frame 100 with 3 words and INPUT_HISTORY at least 3 gives one packet with
    // frame 102, count 3 and words w102 w101 w100.
    for (int first = 0; first < total; first += net::INPUT_HISTORY) {
        net::Input input;
        input.player = player;
        input.count = std::min(net::INPUT_HISTORY, total - first);
        input.frame = message.frame + first + input.count - 1;
        for (int k = 0; k < input.count; ++k)
            input.words[static_cast<std::size_t>(k)] =
                message.words[static_cast<std::size_t>(first + input.count - 1 - k)];
        for (int s = 1; s <= 4; ++s)
            if (const int p = player_of_slot_[static_cast<std::size_t>(s)])
                input.acks[static_cast<std::size_t>(p)] = message.acks[static_cast<std::size_t>(s)];
        link_.send_all(input);
    }
}

void NetMatch::end(const std::string& why) {
    if (!over()) end_reason_ = why;
}

// Players the session gave up (the host by itself, or told by the host) are shown as lost.
void NetMatch::note_losses() {
    for (int s = 1; s <= 4; ++s) {
        const int from = session_->dropped()[static_cast<std::size_t>(s)];
        if (!from || std::exchange(lost_[static_cast<std::size_t>(s)], true)) continue;
        std::fprintf(stderr, "tarvo: player %d left; it stands still from frame %d\n", s, from);
    }
}

void NetMatch::tick(InputWord local) {
    if (over()) return;
    const int reach = session_->config().reach();
    // Example: frame 5 with reach 8 gives the window 1..13; the lower end never goes below 1.
    link_.set_frame_window(std::max(1, session_->frame() - reach), session_->frame() + reach);
    for (const net::LinkEvent& event : link_.poll()) take(event);
    // A polled event may have ended the match.
    if (over()) return;
    game_->restore(session_->slot_of(session_->frame()));
    session_->tick(local);
    for (const SessionMessage& m : session_->take_outgoing()) send(m);
    note_losses();
    if (session_->host_lost()) end("the host left");
    const RollbackStats& stats = session_->stats();
    // Logged once per match; the status line keeps showing it.
    if (stats.desync_frame && !desync_logged_) {
        desync_logged_ = true;
        std::fprintf(stderr, "tarvo: desync at frame %d (seen at frame %d)\n", stats.desync_frame,
                     stats.desync_seen_at);
    }
}

void NetMatch::draw_status() const {
    const int desync = session_->stats().desync_frame;
    // The band moves up from 456 to 438 to make room for the desync line at 440.
    draw_status_band(desync ? 438 : 456);
    int x = 4;
    for (int s = 1; s <= 4; ++s) {
        const int player = player_of_slot_[static_cast<std::size_t>(s)];
        // Neither unowned slots nor this machine's own slot are shown.
        if (!player || s == local_slot_) continue;
        std::string text = tr_with(T_PLAYER_LOST, {std::to_string(s)});
        if (!lost_[static_cast<std::size_t>(s)]) {
            const net::LinkQuality q = link_.quality(player);
            char quality[64];
            // Example: slot 2 with 40 ms and no loss reads "2P 40ms 0%"; entries run left to
            // right, 16 pixels apart.
            format_text(quality, sizeof quality, "%dP %dms %d%%", s, q.round_trip_ms,
                        q.loss_percent);
            text = quality;
        }
        const bool bad = lost_[static_cast<std::size_t>(s)];
        kit::draw_default_string(x, 458, text, bad ? STATUS_BAD : STATUS_GOOD);
        x += kit::default_string_width(text) + 16;
    }
    if (desync)
        kit::draw_default_string(4, 440, tr_with(T_DESYNC, {std::to_string(desync)}), STATUS_BAD);
}
