/*
 * Either feeds a replay's frames through run_frame, or runs a live loop that reads the devices on
 * each pass, records the words of frames that play, and saves them once the loop ends.
 */
#include "app/play_loop.h"

#include "app/frame_loop.h"
#include "app/quit_prompt.h"

#include <cstdio>

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "tarvo: %s\n", message.c_str());
    return 2;
}

} // namespace

int run_play_loop(const PlayOptions& options, std::uint64_t seed,
                  const std::function<bool()>& after_frame) {
    if (options.replay) {
        begin_game(options.replay->start);
        quit_prompt_enable(false);
        set_replay_mark(true);
        // Playback stops when the frames run out, when a frame asks to end, or when after_frame
        // refuses. A replay is never re-recorded.
        for (const InputWords& words : options.replay->frames) {
            if (!run_frame(FrameDraw::Yes, words)) break;
            if (after_frame && !after_frame()) break;
        }
        return 0;
    }
    Replay replay;
    replay.start.kind = START_TITLE;
    replay.start.seed = seed;
    begin_game(replay.start);
    const bool recording = !options.record_path.empty();
    while (frame_open(FrameDraw::Yes)) {
        const InputWords words = input_read_devices();
        // Frames held by Escape's question are skipped before recording, so the replay keeps only
        // frames that played.
        if (frame_held(FrameDraw::Yes, words)) continue;
        if (recording) replay.frames.push_back(words);
        if (!frame_update(words)) break;
        frame_draw();
        frame_show(FrameDraw::Yes);
        if (after_frame && !after_frame()) break;
    }
    if (std::string error; recording && !save_replay(options.record_path, replay, error))
        return fail(error);
    return 0;
}
