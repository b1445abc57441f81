// Computer players: once a frame every brain chooses what it wants, queues a few commands
// and presses its player's actions through the input latch.
#pragma once

#include <cstdint>

struct Entity;

// What com_run_queue returns when nothing is to be pressed this frame.
constexpr int COM_NO_ACTION = 11;

Entity* create_com_brain(int number);
void remove_com_brain(int number);
void com_update_all();

// How long the last pass over every brain took, and how many passes there have been; read by
// tools only, never by the game.
struct ThinkSample {
    int passes = 0;
    std::int64_t nanoseconds = 0;
    // The same pass in the CPU time of the thread that ran it, which the machine's other
    // work does not stretch.
    std::int64_t cpu_nanoseconds = 0;
};
ThinkSample com_last_think();

int com_choose_state(int number);

void com_enqueue(int number, int command);
int com_dequeue(int number);
void com_clear_queue(int number);
// The action to press this frame for the command being executed, or COM_NO_ACTION.
int com_run_queue(int number);

// The state actions. Fleeing and fetching return the direction to walk (0-3) or
// COM_NO_ACTION and queue nothing themselves.
void com_act_near(int number);
void com_act_far(int number);
void com_act_blocks(int number);
int com_act_flee(int number);
int com_act_item(int number);
void com_random_step(int number);
