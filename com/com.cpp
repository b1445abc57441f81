#include "com/com.h"

#include "actors/lists.h"
#include "actors/queries.h"
#include "app/debug.h"
#include "com/action_support.h"
#include "com/brain.h"
#include "com/states.h"
#include "com/strength.h"
#include "field/field.h"
#include "input/input.h"
#include "kit/kit.h"
#include "modes/game_state.h"
#include "ui/texts.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>

namespace {

constexpr int THINK_TIME_FRAMES = 10;

// The running time of the computer players' pass over the last ten frames.
struct ThinkTime {
    std::array<int, THINK_TIME_FRAMES> ms{};
    int frames = 0;
    double average_seconds = 0.0;
    // The last pass alone, finer, for tools that measure the computer players.
    std::int64_t last_ns = 0;
    std::int64_t last_cpu_ns = 0;
};
ThinkTime g_think;

// The CPU time the calling thread has used, for measuring only.
std::int64_t thread_cpu_ns() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void record_think_time(int elapsed_ms) {
    g_think.ms[static_cast<std::size_t>(g_think.frames % THINK_TIME_FRAMES)] = elapsed_ms;
    ++g_think.frames;
    if (g_think.frames % THINK_TIME_FRAMES == 0) {
        int sum = 0;
        for (int ms : g_think.ms) sum += ms;
        g_think.average_seconds = sum / static_cast<double>(THINK_TIME_FRAMES) / 1000.0;
    }
    char text[32];
    format_text(text, sizeof text, "%.3f", g_think.average_seconds);
    debug_text(0, 474, 430, text);
}

// A requested bomb press is made unless a bomb already lies on the tile or every bomb of the
// player is out; either way the request ends once enough presses were made.
void serve_bomb_request(ComBrain& brain, const Entity& player) {
    if (!brain.bomb_request) return;
    const Tile t = entity_tile(player);
    if (mask_at(t.column, t.row) & OCC_BOMB) {
        brain.bomb_request = false;
    } else if (bombs_laid_by(player.number) >= player.bombs) {
        brain.bomb_request = false;
    } else {
        input_press_latch(player.number, ACTION_BOMB);
        ++brain.bomb_presses;
    }
    if (brain.bomb_presses >= brain.bomb_press_limit) brain.bomb_request = false;
}

int switch_wait() {
    return kit::random(300) + 900;
}

// The story rival works its tarvo switch every 900 to 1200 frames.
void work_rival_switch(ComBrain& brain, const Entity& player) {
    if (player.slot_mode != SLOT_RIVAL) return;
    if (brain.switch_wait == 0) brain.switch_wait = switch_wait();
    if (brain.switch_timer > brain.switch_wait) {
        input_press_latch(player.number, ACTION_TARVO);
        brain.switch_wait = switch_wait();
        brain.switch_timer = 0;
    } else {
        ++brain.switch_timer;
    }
}

int mood_period(int speed_level) {
    return kit::random(120) + 120 - 7 * speed_level;
}

void change_mood(ComBrain& brain, const Entity& player) {
    if (++brain.mood_timer <= brain.mood_period) return;
    brain.mood_timer = 0;
    brain.mood = kit::random(100);
    brain.mood_period = mood_period(player.speed_level);
}

bool busy(const ComBrain& brain) {
    return brain.queue_length > 0 || brain.command != CMD_NONE;
}

void plan(int number, ComBrain& brain, const ComStrengthRow& strength) {
    brain.planned_in = brain.state;
    const ComStateRow& row = (*strength.states)[static_cast<std::size_t>(brain.state)];
    if (row.act) row.act(number);
}

// Runs queued commands until one presses something, at most a few in a frame.
int run_until_press(int number, const ComBrain& brain) {
    constexpr int COMMANDS_PER_FRAME = 3;
    int action = COM_NO_ACTION;
    for (int i = 0; i < COMMANDS_PER_FRAME && action == COM_NO_ACTION && busy(brain); ++i)
        action = com_run_queue(number);
    return action;
}

void think(Entity& brain_entity) {
    const int n = brain_entity.number;
    const Entity* player = find_player(n);
    if (!player) return;
    ComBrain& brain = brain_entity.brain;
    const ComStrengthRow& strength = com_strength_row(brain.strength);
    if (strength.watch_queue) strength.watch_queue(n);
    if (!strength.plans_without_pause) {
        brain.state = strength.choose_state(n);
        if (busy(brain)) {
            const int action = com_run_queue(n);
            if (action != COM_NO_ACTION) input_press_latch(n, action);
        } else {
            plan(n, brain, strength);
        }
    } else {
        // The state is chosen only when there is something to plan; it stays shown meanwhile.
        int action = run_until_press(n, brain);
        if (!busy(brain) && action == COM_NO_ACTION) {
            brain.state = strength.choose_state(n);
            plan(n, brain, strength);
            action = run_until_press(n, brain);
        }
        if (action != COM_NO_ACTION) input_press_latch(n, action);
    }
    const char* label = (*strength.states)[static_cast<std::size_t>(brain.state)].label;
    if (debug_on() && label[0] != '\0') debug_text(n, (n + 1) * 60, 40, label);
    serve_bomb_request(brain, *player);
    work_rival_switch(brain, *player);
    if (strength.every_frame) strength.every_frame(n);
    change_mood(brain, *player);
}

} // namespace

Entity* create_com_brain(int number) {
    Entity* brain = list_append(LIST_COM_BRAINS, KIND_COM_BRAIN);
    if (!brain) return nullptr;
    brain->number = number;
    brain->brain = ComBrain{};
    const Entity* player = find_player(number);
    brain->brain.strength = com_strength_for(number, player ? player->slot_mode : SLOT_COM);
    brain->brain.mood_period = mood_period(0);
    return brain;
}

// Called from the player pass; the brain list is walked only by the computer players' own
// step, so unlinking here cannot disturb a walk.
void remove_com_brain(int number) {
    if (Entity* brain = find_com_brain(number)) list_remove(LIST_COM_BRAINS, brain);
}

void com_update_all() {
    const int start = kit::now_ms();
    const auto fine_start = std::chrono::steady_clock::now();
    const std::int64_t cpu_start = thread_cpu_ns();
    for_each_entity(LIST_COM_BRAINS, think);
    g_think.last_cpu_ns = thread_cpu_ns() - cpu_start;
    g_think.last_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now() - fine_start)
                          .count();
    record_think_time(kit::now_ms() - start);
}

ThinkSample com_last_think() {
    return {g_think.frames, g_think.last_ns, g_think.last_cpu_ns};
}
