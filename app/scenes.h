// The scene table, the transition protocol, waits, fades and the music of each place.
#pragma once

struct GameState;

enum SceneId {
    SCENE_TITLE = 0,
    SCENE_GAME_OVER = 1,
    SCENE_CONGRATULATIONS = 2,
    SCENE_STORY = 3,
    SCENE_BATTLE_SETUP = 4,
    SCENE_BATTLE = 5,
    SCENE_BATTLE_RESULT = 6,
    SCENE_CONFIG = 7,
    SCENE_PASSWORD = 8,
    SCENE_NONE = 9,
};

enum SceneState {
    SCENE_STATE_LEAVE = 0,
    SCENE_STATE_SETUP = 1,
    SCENE_STATE_FADE_IN = 2,
    SCENE_STATE_INTRO = 3,
    SCENE_STATE_RUN = 5,
    SCENE_STATE_IDLE = 14,
};

enum MusicId {
    MUSIC_TOP = 0,
    MUSIC_WORLD_1 = 1,
    MUSIC_WORLD_5 = 5,
    MUSIC_BATTLE = 6,
    MUSIC_ENDING = 7,
    MUSIC_BOSS = 8,
    MUSIC_LAST_BOSS = 9,
    MUSIC_NONE = 10,
};

constexpr int RESULT_FREEZE = 0x1;
constexpr int RESULT_QUIT = 0x8000;

struct Scene {
    int id;
    int (*handler)(GameState&);
    int menu; // the menu the scene opens; MENU_COUNT = none
};

// Rows in id order; the SCENE_NONE row has no handler.
extern const Scene SCENE_TABLE[];

void change_scene(int id);
void start_play(int world, int stage, int variant);
int music_for(int world, int stage);
void play_music(int music);
void stop_music(int music);
int scene_step();
void start_fade_in();
void start_fade_out();
void start_wait(int frames);
// Settles the overlay opacity of the fade for this frame, after every step that may start
// a fade; draw_fade only shows it.
void settle_fade();
void draw_fade();

// The common opening states shared by every handler: FADE_IN, then INTRO calls intro.
// Returns -1 when the state is not one of them.
int common_handler_step(GameState& gs, void (*intro)(GameState&));
int title_handler(GameState& gs);
int menu_screen_handler(GameState& gs);
