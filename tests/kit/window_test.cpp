// How the 544 x 480 picture fills windows of every size: whole scales with bars in a window
// big enough, scaled down with bars in a smaller one, never cropped.
#include "tests/kit/window_kit.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr kit::Colour WHITE = kit::rgb(255, 255, 255), RED = kit::rgb(255, 0, 0);

struct Seen {
    SDL_Rect white{0, 0, 0, 0}; // the box around the picture's pixels
    bool red_corner = false;    // the picture's bottom right corner is on screen
};

SDL_Window* the_window() {
    for (Uint32 id = 0; id < 16; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

// Draws a white picture with a red bottom right corner and looks at the window's pixels.
Seen draw_and_look(SDL_Window* window) {
    kit::clear_screen();
    kit::fill_box(0, 0, kit::SCREEN_W, kit::SCREEN_H, WHITE);
    kit::fill_box(kit::SCREEN_W - 8, kit::SCREEN_H - 8, kit::SCREEN_W, kit::SCREEN_H, RED);
    kit::present();
    SDL_Surface* shown =
        SDL_ConvertSurfaceFormat(SDL_GetWindowSurface(window), SDL_PIXELFORMAT_RGBA32, 0);
    Seen seen;
    if (!shown) return seen;
    int x0 = shown->w, y0 = shown->h, x1 = -1, y1 = -1;
    for (int y = 0; y < shown->h; ++y) {
        const auto* row = static_cast<const Uint8*>(shown->pixels) + y * shown->pitch;
        for (int x = 0; x < shown->w; ++x) {
            const Uint8* p = row + 4 * x;
            if (p[0] < 128) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
            if (p[1] < 128 && x > shown->w / 2 && y > shown->h / 2) seen.red_corner = true;
        }
    }
    SDL_FreeSurface(shown);
    if (x1 >= 0) seen.white = SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return seen;
}

class WindowFit : public WindowKit {};

} // namespace

TEST_F(WindowFit, SmallWindowsShrinkThePictureAndBigOnesKeepWholeScales) {
    SDL_Window* window = the_window();
    ASSERT_NE(window, nullptr);
    struct Case {
        int w, h;
        SDL_Rect picture; // where the whole picture shows
        int scale;        // the window's whole scale, as kept in the settings
    };
    const Case cases[] = {
        {544, 480, {0, 0, 544, 480}, 1},      {1088, 960, {0, 0, 1088, 960}, 2},
        {1200, 1000, {56, 20, 1088, 960}, 2}, // bars around a whole scale
        {700, 480, {78, 0, 544, 480}, 1},     {272, 240, {0, 0, 272, 240}, 1}, // half size
        {400, 240, {64, 0, 272, 240}, 1},                                      // bars at the sides
        {272, 400, {0, 80, 272, 240}, 1}, // bars above and below
        {600, 300, {130, 0, 340, 300}, 1},
    };
    for (const Case& c : cases) {
        SDL_SetWindowSize(window, c.w, c.h);
        kit::process_messages();
        const Seen seen = draw_and_look(window);
        const SDL_Rect& p = c.picture;
        const std::string at = std::to_string(c.w) + " x " + std::to_string(c.h);
        EXPECT_NEAR(seen.white.x, p.x, 1) << at;
        EXPECT_NEAR(seen.white.y, p.y, 1) << at;
        EXPECT_NEAR(seen.white.w, p.w, 1) << at;
        EXPECT_NEAR(seen.white.h, p.h, 1) << at;
        EXPECT_TRUE(seen.red_corner) << at << ": the picture is cropped";
        EXPECT_EQ(kit::window_state().scale, c.scale) << at;
    }
}
