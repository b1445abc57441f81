/*
 * Each frame step() turns what the network menus ask into a running session, and writes back
 * through the shared net_menu_state() what they show. It first retries a pending return to the
 * network menu and refreshes the list of games nearby. It opens a session only when the waiting
 * menu is current and a request is pending, closes it once session_wanted() is false, and
 * otherwise tends it with tend_session(). tend_session pumps the finder, polls the link, fills in
 * player numbers and round trips, and on the host makes the Start on the first frame of the battle
 * scene. Every failure goes through fail(), which closes the session and stores the translated
 * reason for the menu.
 */
#include "net/net_front.h"

#include "app/host_port.h"
#include "app/scenes.h"
#include "modes/game_state.h"
#include "net/net_match.h"
#include "ui/menu.h"
#include "ui/net_menus.h"
#include "ui/texts.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

// These tie the room code the menus accept to the lobby's alphabet and length, so changing one
// without the other fails to compile.
static_assert(ROOM_CODE_LETTERS == lobby::CODE_ALPHABET);
static_assert(ROOM_CODE_LENGTH == lobby::CODE_LETTERS);

namespace {

// The list of games nearby asks again this often while it is shown (frames).
constexpr int ASK_EVERY = 90;

// The reasons the link and the lobby give, as the window shows them in the player's language;
// what follows the start of a reason (the name it could not find) fills the text's {1}.
struct ReasonRow {
    std::string_view start;
    int text;
};
// shown_reason takes the first row whose start begins the reason, so a start that begins another
// start must come after it; rows ending in a space carry a name after them, e.g. "not an address:
// x" fills {1} with "x".
constexpr ReasonRow REASONS[] = {
    {"the host left", T_NET_HOST_LEFT},
    {"could not reach the host", T_NET_NO_HOST},
    {"lost the connection to the host", T_NET_HOST_LOST},
    {"refused: the match is full", T_NET_FULL},
    {"refused: the room is full", T_NET_FULL},
    {"refused: the match has already started", T_NET_STARTED},
    {"refused: the host runs another build", T_NET_OTHER_BUILD},
    {"refused: the room's host runs another build", T_NET_OTHER_BUILD},
    {"refused: the host runs game version", T_NET_OTHER_VERSION},
    {"refused: the host speaks network protocol", T_NET_OTHER_VERSION},
    {"could not reach the lobby", T_NET_NO_LOBBY},
    {"no room has that code", T_NET_NO_ROOM},
    {"the lobby is full", T_NET_LOBBY_FULL},
    {"everyone left", T_NET_EVERYONE_LEFT},
    {"cannot find the host ", T_NET_NO_SUCH_HOST},
    {"cannot find the address of ", T_NET_NO_SUCH_LOBBY},
    {"not an address: ", T_NET_NOT_AN_ADDRESS},
    {"not a port: ", T_NET_NOT_AN_ADDRESS},
    {"cannot listen on port ", T_NET_PORT_IN_USE},
    {"a recorded game plays no network battle", T_NET_NOT_RECORDED},
};

// -1 when there is no game state yet; scene_before_ uses the same value for no scene seen.
int current_scene() {
    const GameState* gs = game_state();
    return gs ? gs->scene : -1;
}

// The session lives while its player waits in the waiting room, and on the host while it
// walks from there through the battle's pages into the battle.
bool session_wanted() {
    const int scene = current_scene();
    return menu_current_id() == MENU_NET_WAIT ||
           (net_menu_state().setting_up && (scene == SCENE_BATTLE_SETUP || scene == SCENE_BATTLE));
}

// Only what the menus show of a live session is cleared; request, failure and back_to_menu
// survive, so fail() can set the failure after closing.
void forget_session(NetMenuState& s) {
    s.hosting = false;
    s.through_lobby = false;
    s.welcomed = false;
    s.setting_up = false;
    s.shown_room.clear();
    s.port = 0;
    s.local_player = 0;
    s.round_trips.clear();
}

} // namespace

// Unmatched reasons come back unchanged, e.g. "the host left" becomes T_NET_HOST_LEFT's text,
// while an unknown "timeout" stays "timeout".
std::string shown_reason(const std::string& why) {
    for (const ReasonRow& row : REASONS)
        if (why.starts_with(row.start)) return tr_with(row.text, {why.substr(row.start.size())});
    return why;
}

NetFront::NetFront(const FinderOptions& base, std::string refusal)
    : base_(base), refusal_(std::move(refusal)) {}

// Closing here also clears the shared menu state, so the menus never show a session that no longer
// exists.
NetFront::~NetFront() {
    close_session();
}

// Leaves early_ empty, so the events that came after the Start are handed over once.
std::vector<net::LinkEvent> NetFront::take_early() {
    return std::exchange(early_, {});
}

// scene_before_ goes back to -1 so a later hosted session sees its first battle frame as new.
void NetFront::close_session() {
    finder_.reset();
    early_.clear();
    scene_before_ = -1;
    forget_session(net_menu_state());
}

// Told on stderr as the link gave it, in the network menu in the player's language.
void NetFront::fail(const std::string& why) {
    std::fprintf(stderr, "tarvo: %s\n", why.c_str());
    NetMenuState& s = net_menu_state();
    // Read before close_session(), which clears setting_up.
    const bool at_battle = s.setting_up && current_scene() != SCENE_TITLE;
    close_session();
    s.failure = shown_reason(why);
    // A host that failed while walking the battle's pages is taken back to the title before the
    // network menu opens.
    if (at_battle) change_scene(SCENE_TITLE);
    // When the menu cannot open yet, back_to_menu makes step() try again on each later frame.
    s.back_to_menu = !open_network_menu_when_ready();
}

void NetFront::match_over(const std::string& why) {
    close_session();
    NetMenuState& s = net_menu_state();
    // An empty why clears any earlier failure text; the menu itself opens from step() on a later
    // frame.
    s.failure = why.empty() ? std::string{} : shown_reason(why);
    s.back_to_menu = true;
}

void NetFront::open_session() {
    NetMenuState& s = net_menu_state();
    if (!refusal_.empty()) {
        // Clearing the request keeps step() from opening, and failing, again on every frame.
        s.request = NET_REQUEST_NONE;
        fail(refusal_);
        return;
    }
    FinderOptions find = base_;
    // The request is consumed here, so one that fails is not retried; HOST_LOBBY adds the lobby
    // and then falls through to HOST.
    switch (std::exchange(s.request, NET_REQUEST_NONE)) {
    case NET_REQUEST_HOST_LOBBY:
        find.lobby = s.lobby;
        s.through_lobby = true;
        [[fallthrough]];
    case NET_REQUEST_HOST:
        find.host = true;
        break;
    case NET_REQUEST_JOIN_ADDRESS: {
        HostPort at;
        if (!split_host_port(s.address, at)) {
            fail("not an address: " + s.address);
            return;
        }
        find.join_host = at.host;
        // A port of 0 means the address named none, so the default port is used.
        find.port = at.port ? static_cast<std::uint16_t>(at.port) : net::DEFAULT_PORT;
        break;
    }
    case NET_REQUEST_JOIN_ROOM:
        find.room = s.room_code;
        find.lobby = s.lobby;
        break;
    case NET_REQUEST_NONE:
        return;
    }
    std::string error;
    finder_ = NetFinder::open(find, error);
    // A finder that cannot be opened leaves finder_ empty and reports the error through fail().
    if (!finder_) fail(error);
}

// While the list of games nearby is shown, the local network is asked every second and a
// half; the games that answered the last two asks are listed.
void NetFront::look_for_games() {
    NetMenuState& s = net_menu_state();
    const bool shown = menu_current_id() == MENU_NET_FOUND;
    if (!shown) {
        // Leaving the list drops the query.
        query_.reset();
        s.searching = false;
        return;
    }
    if (!query_) {
        std::string error;
        query_ = lobby::DiscoveryQuery::open(lobby::DISCOVERY_PORT, error);
        if (!query_) {
            // query_ stays empty, so opening is tried again on the next frame.
            s.searching = false;
            return;
        }
        // Set to ASK_EVERY so the increment below asks at once on the first frame, then every 90
        // frames.
        query_age_ = ASK_EVERY;
    }
    if (++query_age_ >= ASK_EVERY) {
        query_->ask();
        query_age_ = 0;
    }
    query_->collect();
    s.searching = true;
    // Rebuilt each frame from the query's list; the last field is true only when the answer's
    // version text equals ours exactly.
    s.found.clear();
    for (const lobby::FoundGame& g : query_->found())
        s.found.push_back({lobby::to_string(g.game), g.answer.name, g.answer.players,
                           g.answer.max_players, g.answer.game_version == net::game_version()});
}

std::optional<net::Start> NetFront::tend_session(std::uint64_t seed) {
    std::string error;
    if (!finder_->pump(error)) {
        fail(error);
        return std::nullopt;
    }
    for (std::string news = finder_->news(); !news.empty(); news = finder_->news())
        std::fprintf(stderr, "tarvo: %s\n", news.c_str());
    net::Link& link = finder_->link();
    std::optional<net::Start> start;
    // Only a joiner accepts a Start. Events after it in the same poll are kept in early_ for the
    // match, and earlier ones are dropped. The host ignores disconnections here.
    for (net::LinkEvent& e : link.poll()) {
        if (e.kind == net::LinkEvent::Disconnected && !link.is_host()) {
            fail(e.text);
            return std::nullopt;
        }
        if (const auto* s = std::get_if<net::Start>(&e.message); s && !link.is_host())
            start = *s;
        else if (start)
            early_.push_back(std::move(e));
    }
    NetMenuState& s = net_menu_state();
    s.welcomed = link.local_player() != 0;
    s.local_player = link.local_player();
    // Indexed by player number minus one; -1 marks a player who is not connected.
    s.round_trips.assign(net::MAX_PLAYERS, -1);
    for (const int p : link.players())
        if (p >= 1 && p <= net::MAX_PLAYERS)
            s.round_trips[static_cast<std::size_t>(p - 1)] = link.quality(p).round_trip_ms;
    if (link.is_host()) {
        s.hosting = true;
        s.port = link.port();
        s.shown_room = finder_->room_code();
        const int scene = current_scene();
        // Only on the first frame the host's scene is the battle while setting up; scene_before_
        // keeps this from firing again on later battle frames.
        if (s.setting_up && scene == SCENE_BATTLE && scene_before_ != SCENE_BATTLE) {
            start = start_for_joiners(link, game_state()->settings, seed);
            if (!start) {
                // start_for_joiners gives none when nobody has joined.
                fail("everyone left");
                return std::nullopt;
            }
        }
        scene_before_ = scene;
    }
    if (start) {
        // finder_ is kept, not closed, so finder() still holds the link the match will use.
        finder_->started();
        forget_session(s);
    }
    return start;
}

std::optional<net::Start> NetFront::step(std::uint64_t seed) {
    NetMenuState& s = net_menu_state();
    // Tried before anything else so a menu return that was waiting happens as soon as it can.
    if (s.back_to_menu && open_network_menu_when_ready()) s.back_to_menu = false;
    look_for_games();
    if (!finder_ && s.request != NET_REQUEST_NONE && menu_current_id() == MENU_NET_WAIT)
        open_session();
    if (!finder_) return std::nullopt;
    if (!session_wanted()) {
        close_session();
        return std::nullopt;
    }
    return tend_session(seed);
}
