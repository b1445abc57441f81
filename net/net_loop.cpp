#include "net/net_loop.h"

#include "app/frame_loop.h"
#include "app/game_start.h"
#include "app/replay.h"
#include "app/scenes.h"
#include "kit/kit.h"
#include "modes/game_state.h"
#include "net/net_finder.h"
#include "net/net_match.h"
#include "ui/texts.h"

#include <cstdio>
#include <optional>

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "tarvo: %s\n", message.c_str());
    return 1;
}

void draw_line(const char* text) {
    kit::draw_default_string(4, 458, text, kit::rgb(160, 255, 160));
}

// Plays the match until the window closes or Escape; each machine's own keyboard and pads
// drive its player through player 1's bindings.
int play(net::Link& link, const net::Start& start, const NetOptions& options,
         const std::vector<net::LinkEvent>& early) {
    NetMatch match(link, start);
    for (const net::LinkEvent& e : early) match.take(e);
    while (frame_open(FrameDraw::Yes)) {
        match.tick(input_read_devices()[1]);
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
    FinderOptions find;
    find.host = options.host;
    find.port = options.port;
    find.join_host = options.join_host;
    find.lobby = options.lobby;
    find.room = options.room;
    find.relay = options.relay;
    std::unique_ptr<NetFinder> finder = NetFinder::open(find, error);
    if (!finder) return fail(error);
    net::Link* link = &finder->link();
    GameStart title;
    title.seed = seed;
    begin_game(title);
    std::vector<net::LinkEvent> early;
    std::optional<net::Start> start;
    int scene_before = -1;
    while (!start) {
        if (!frame_open(FrameDraw::Yes)) return 0;
        if (!finder->pump(error)) return fail(error);
        for (std::string news = finder->news(); !news.empty(); news = finder->news())
            std::fprintf(stderr, "tarvo: %s\n", news.c_str());
        for (net::LinkEvent& e : link->poll()) {
            if (e.kind == net::LinkEvent::Disconnected && !link->is_host()) return fail(e.text);
            if (const auto* s = std::get_if<net::Start>(&e.message); s && !link->is_host())
                start = *s;
            else if (start)
                early.push_back(std::move(e));
        }
        char text[96];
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
            const std::string code = finder->room_code();
            if (code.empty())
                format_text(text, sizeof text, "HOST port %d: %d joined", link->port(),
                            static_cast<int>(link->players().size()));
            else
                format_text(text, sizeof text, "HOST room %s: %d joined", code.c_str(),
                            static_cast<int>(link->players().size()));
        } else {
            frame_draw();
            format_text(text, sizeof text, "%s",
                        link->local_player() ? "waiting for the host's battle" : "joining...");
        }
        draw_line(text);
        frame_show(FrameDraw::Yes);
    }
    finder->started();
    return play(*link, *start, options, early);
}
