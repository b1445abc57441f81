#include "net/net_loop.h"

#include "app/frame_loop.h"
#include "app/game_start.h"
#include "app/quit_prompt.h"
#include "app/replay.h"
#include "app/scenes.h"
#include "kit/kit.h"
#include "modes/game_state.h"
#include "net/net_finder.h"
#include "net/net_front.h"
#include "net/net_match.h"
#include "ui/hud.h"
#include "ui/texts.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int REASON_FRAMES = 4 * 60;
constexpr int SCREEN_WIDTH = 544;

int fail(const std::string& message) {
    std::fprintf(stderr, "tarvo: %s\n", message.c_str());
    return 1;
}

void draw_line(const std::string& text) {
    draw_status_band(456);
    kit::draw_default_string(4, 458, text, STATUS_GOOD);
}

// The reason a network game ended, on stderr as the link gave it and, in the player's
// language and broken into lines that fit, over the picture for a few seconds; false when the
// window was closed meanwhile.
bool show_reason(const std::string& reason) {
    fail(reason);
    const std::string why = shown_reason(reason);
    std::vector<std::string> lines{""};
    std::size_t at = 0;
    while (at < why.size()) {
        const std::size_t space = why.find(' ', at);
        const std::string word = why.substr(at, space == std::string::npos ? space : space - at);
        at = space == std::string::npos ? why.size() : space + 1;
        const std::string joined = lines.back().empty() ? word : lines.back() + ' ' + word;
        if (!lines.back().empty() && kit::default_string_width(joined) > SCREEN_WIDTH - 16)
            lines.push_back(word);
        else
            lines.back() = joined;
    }
    for (int t = 0; t < REASON_FRAMES; ++t) {
        if (!frame_open(FrameDraw::Yes)) return false;
        frame_draw();
        const int top = 220 - 10 * static_cast<int>(lines.size());
        kit::fill_box(0, top - 8, SCREEN_WIDTH, top + 20 * static_cast<int>(lines.size()) + 8,
                      kit::rgb(0, 0, 0));
        for (std::size_t i = 0; i < lines.size(); ++i)
            kit::draw_default_string((SCREEN_WIDTH - kit::default_string_width(lines[i])) / 2,
                                     top + 20 * static_cast<int>(i), lines[i],
                                     kit::rgb(255, 96, 96));
        frame_show(FrameDraw::Yes);
    }
    return true;
}

// Plays the match until the window closes or Escape, or the host is gone, or (until_title)
// the host's pause menu took every machine back to the title; each machine's own keyboard and
// pads drive its player through player 1's bindings. False when the window closed.
bool run_match(NetMatch& match, bool until_title) {
    while (!match.over()) {
        if (!frame_open(FrameDraw::Yes)) return false;
        // The match goes on while Escape's question is asked; this player stands still.
        const InputWord own = input_read_devices()[1];
        match.tick(quit_prompt_holds(own) ? InputWord{0} : own);
        frame_draw();
        match.draw_status();
        frame_show(FrameDraw::Yes);
        const GameState* gs = game_state();
        if (until_title && gs && gs->scene == SCENE_TITLE) break;
    }
    return true;
}

NetEnd play(net::Link& link, const net::Start& start, const std::string& record_path,
            const std::vector<net::LinkEvent>& early) {
    NetMatch match(link, start);
    for (const net::LinkEvent& e : early) match.take(e);
    run_match(match, false);
    NetEnd end;
    if (!record_path.empty()) {
        Replay replay;
        replay.start.kind = START_BATTLE;
        replay.start.seed = start.seed;
        replay.start.settings = start.settings;
        replay.frames = match.session().confirmed_inputs();
        std::string error;
        if (!save_replay(record_path, replay, error)) end.status = fail(error);
    }
    end.to_title = match.over() && show_reason(match.end_reason());
    return end;
}

} // namespace

NetEnd run_net_loop(const NetOptions& options, std::uint64_t seed) {
    GameStart title;
    title.seed = seed;
    begin_game(title);
    std::string error;
    const bool hosting = options.find.host;
    std::unique_ptr<NetFinder> finder = NetFinder::open(options.find, error);
    if (!finder && hosting) return {fail(error), false};
    if (!finder) return {0, show_reason(error)};
    net::Link* link = &finder->link();
    std::vector<net::LinkEvent> early;
    std::optional<net::Start> start;
    int scene_before = -1;
    while (!start) {
        if (!frame_open(FrameDraw::Yes)) return {};
        if (!finder->pump(error))
            return hosting ? NetEnd{fail(error), false} : NetEnd{0, show_reason(error)};
        for (std::string news = finder->news(); !news.empty(); news = finder->news())
            std::fprintf(stderr, "tarvo: %s\n", news.c_str());
        for (net::LinkEvent& e : link->poll()) {
            if (e.kind == net::LinkEvent::Disconnected && !link->is_host())
                return {0, show_reason(e.text)};
            if (const auto* s = std::get_if<net::Start>(&e.message); s && !link->is_host())
                start = *s;
            else if (start)
                early.push_back(std::move(e));
        }
        std::string text;
        if (link->is_host()) {
            // The host's menus run as usual; the battle they start is played by everyone.
            if (!frame_update(input_read_devices())) return {};
            const GameState* gs = game_state();
            const int scene = gs ? gs->scene : -1;
            // Alone, the host plays the battle by itself and goes on waiting.
            if (scene == SCENE_BATTLE && scene_before != SCENE_BATTLE)
                start = start_for_joiners(*link, gs->settings, seed + 1);
            scene_before = scene;
            frame_draw();
            const std::string code = finder->room_code();
            const std::string joined = std::to_string(link->players().size());
            text = code.empty() ? tr_with(T_HOSTING, {std::to_string(link->port()), joined})
                                : tr_with(T_HOSTING_ROOM, {code, joined});
        } else {
            frame_draw();
            text = tr(link->local_player() ? T_WAITING_FOR_HOST : T_JOINING);
        }
        draw_line(text);
        frame_show(FrameDraw::Yes);
    }
    finder->started();
    return play(*link, *start, options.record_path, early);
}

bool play_from_network_menus(NetFront& front, std::uint64_t seed) {
    const std::optional<net::Start> start = front.step(seed);
    if (start) {
        net::Link& link = front.finder().link();
        NetMatch match(link, *start);
        for (const net::LinkEvent& e : front.take_early()) match.take(e);
        const bool window_open = run_match(match, true);
        if (!window_open) return false;
        if (match.over()) std::fprintf(stderr, "tarvo: %s\n", match.end_reason().c_str());
        GameStart title;
        title.seed = seed;
        begin_game(title);
        front.match_over(match.end_reason());
    }
    return true;
}
