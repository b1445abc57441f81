#include "net/net_loop.h"

#include "app/frame_loop.h"
#include "app/game_start.h"
#include "app/quit_prompt.h"
#include "app/replay.h"
#include "app/scenes.h"
#include "kit/kit.h"
#include "modes/game_state.h"
#include "net/net_match.h"
#include "ui/hud.h"
#include "ui/texts.h"

#include <cstdio>
#include <optional>

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "tarvo: %s\n", message.c_str());
    return 1;
}

void draw_line(const std::string& text) {
    draw_status_band(456);
    kit::draw_default_string(4, 458, text, STATUS_GOOD);
}

// Plays the match until the window closes or Escape; each machine's own keyboard and pads
// drive its player through player 1's bindings.
int play(net::Link& link, const net::Start& start, const NetOptions& options,
         const std::vector<net::LinkEvent>& early) {
    NetMatch match(link, start);
    for (const net::LinkEvent& e : early) match.take(e);
    while (frame_open(FrameDraw::Yes)) {
        // The match goes on while Escape's question is asked; this player stands still.
        const InputWord own = input_read_devices()[1];
        match.tick(quit_prompt_holds(own) ? InputWord{0} : own);
        frame_draw();
        match.draw_status();
        frame_show(FrameDraw::Yes);
    }
    if (options.record_path.empty()) return 0;
    Replay replay;
    replay.start.kind = START_BATTLE;
    replay.start.seed = start.seed;
    replay.start.settings = start.settings;
    replay.frames = match.session().confirmed_inputs();
    std::string error;
    return save_replay(options.record_path, replay, error) ? 0 : fail(error);
}

} // namespace

int run_net_loop(const NetOptions& options, std::uint64_t seed) {
    std::string error;
    std::unique_ptr<net::Link> link = options.host
                                          ? net::Link::host(options.port, 3, error)
                                          : net::Link::join(options.join_host, options.port, error);
    if (!link) return fail(error);
    GameStart title;
    title.seed = seed;
    begin_game(title);
    std::vector<net::LinkEvent> early;
    std::optional<net::Start> start;
    int scene_before = -1;
    while (!start) {
        if (!frame_open(FrameDraw::Yes)) return 0;
        for (net::LinkEvent& e : link->poll()) {
            if (e.kind == net::LinkEvent::Disconnected && !link->is_host()) return fail(e.text);
            if (const auto* s = std::get_if<net::Start>(&e.message); s && !link->is_host())
                start = *s;
            else if (start)
                early.push_back(std::move(e));
        }
        std::string text;
        if (link->is_host()) {
            // The host's menus run as usual; the battle they start is played by everyone.
            if (!frame_update(input_read_devices())) return 0;
            const GameState* gs = game_state();
            const int scene = gs ? gs->scene : -1;
            if (scene == SCENE_BATTLE && scene_before != SCENE_BATTLE && !link->players().empty()) {
                start = make_start(gs->settings, link->players(), seed + 1);
                link->send_all(*start);
            }
            scene_before = scene;
            frame_draw();
            text = tr_with(T_HOSTING,
                           {std::to_string(link->port()), std::to_string(link->players().size())});
        } else {
            frame_draw();
            text = tr(link->local_player() ? T_WAITING_FOR_HOST : T_JOINING);
        }
        draw_line(text);
        frame_show(FrameDraw::Yes);
    }
    return play(*link, *start, options, early);
}
