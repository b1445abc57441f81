// The platform layer on SDL2, SDL2_image, SDL2_mixer and SDL2_ttf.
#include "kit/files.h"
#include "kit/keymap.h"
#include "kit/kit.h"
#include "kit/picture_header.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kit {
namespace {

struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct MusicDeleter {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

// One loaded picture file, shared by every frame cut from it.
struct Picture {
    std::string deferred_path; // still to be decoded, on its first draw
    TexturePtr texture;
    TexturePtr silhouette;         // white where the picture is opaque; made on first glow draw
    SDL_Surface* pixels = nullptr; // kept to build the silhouette
};

struct ImageHandle {
    int picture;
    SDL_Rect src;
};

struct FontSlot {
    FontPtr face;
    FontPtr edge; // the same face with an outline, for edged fonts
    int size = 0;
    int cell_top = 0; // rows of the face's line box above the top of the glyph cell
    bool in_use = false;
};

struct RenderedText {
    TexturePtr texture;
    SDL_Rect ink; // opaque pixels within the texture
};

struct SoundSlot {
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
    std::unique_ptr<Mix_Music, MusicDeleter> music;
    int length_ms = 0;
    std::array<int, 3> channels{-1, -1, -1}; // mixer channels of the copies now sounding
    int next_copy = 0;
};

// Rendered text is cached: the same texts are drawn every frame.
struct TextKey {
    int font;
    Colour colour;
    std::string text;
    bool operator<(const TextKey& o) const {
        if (font != o.font) return font < o.font;
        if (colour != o.colour) return colour < o.colour;
        return text < o.text;
    }
};

struct State {
    Options options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* offscreen = nullptr;
    bool audio = false;
    Volumes volumes;
    bool fullscreen = false;
    int scale = 1;
    Uint64 start_ticks = 0;
    long long virtual_ms = 0;

    std::vector<Picture> pictures;
    std::vector<ImageHandle> images;
    Blend blend = Blend::Normal;
    int blend_param = 255;
    SDL_Color bright{255, 255, 255, 255};

    std::string font_path;
    bool font_warned = false;
    std::vector<FontSlot> fonts;
    std::map<int, int> default_fonts; // size -> font handle
    int default_size = 15;
    std::map<TextKey, RenderedText> text_cache;
    bool record_layout = false;
    DrawnLayout layout;

    std::vector<SoundSlot> sounds;
    int playing_music = INVALID;
    std::string load_error;                   // why the last load gave invalid handles
    std::vector<std::string> failed_pictures; // deferred pictures already named as failed

    std::array<SDL_GameController*, 4> pads{};
    // The pad each slot was last given, by its GUID and serial: a pad that is plugged back
    // in finds its slot again, so each player keeps their pad.
    std::array<std::string, 4> pad_owners{};
    // The window is smaller than one whole picture: it is scaled down with bars, smoothly.
    bool shrunk = false;
    // Keys as the events tell them, and the presses since the last process_messages.
    std::array<bool, 256> keys_held{};
    std::array<bool, 256> keys_pressed{};
    std::array<int, 4> pad_presses{};
    std::array<int, 4> hook_pad_presses{}; // from the test hook, taken in by the next frame
    std::string typed;                     // typed in this frame
    std::string hook_typed;                // from the script, taken in by the next frame
    bool scripted = false;
    std::array<std::uint8_t, 256> script_keys{};
    std::array<int, 4> script_pads{};
};

State* g = nullptr;

// Runs a decoder with stderr sent to /dev/null: the image and sound decoders print their own
// lines about a damaged file, and the loaders report it once in their own words.
template <typename F> void quietly(F&& decode) {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
    decode();
    std::fflush(stderr);
    if (saved < 0) return;
    dup2(saved, STDERR_FILENO);
    close(saved);
}

bool offscreen() {
    return g && g->options.mode == Mode::Offscreen;
}

// ---- fonts ----

// A Japanese-capable face through fontconfig: the pixel-style face first, any Japanese
// face after that.
std::string find_font_file() {
    if (!FcInit()) return {};
    std::string found;
    const char* wanted[] = {"DotGothic16", "IPAGothic", "Noto Sans CJK JP", "sans-serif"};
    for (const char* family : wanted) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        if (match) {
            FcChar8* file = nullptr;
            FcCharSet* charset = nullptr;
            const bool has_file = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
            const bool has_set =
                FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch;
            // Hiragana "a" and kanji "ji": a face without them would show boxes.
            if (has_file && has_set && FcCharSetHasChar(charset, 0x3042) &&
                FcCharSetHasChar(charset, 0x5B57))
                found = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        if (!found.empty()) break;
    }
    // Nothing else reads fontconfig: release its configuration and caches now, or they stay
    // allocated until exit and every leak check reports them.
    FcFini();
    return found;
}

TTF_Font* open_face(int size) {
    if (g->font_path.empty()) return nullptr;
    return TTF_OpenFont(g->font_path.c_str(), size);
}

int default_font() {
    auto it = g->default_fonts.find(g->default_size);
    if (it != g->default_fonts.end()) return it->second;
    const int font = create_font(g->default_size, false);
    g->default_fonts[g->default_size] = font;
    return font;
}

// ---- drawing helpers ----

SDL_Color sdl_colour(Colour c, Uint8 alpha = 255) {
    return SDL_Color{static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c),
                     alpha};
}

Uint8 blend_alpha() {
    return g->blend == Blend::Normal ? 255 : static_cast<Uint8>(std::clamp(g->blend_param, 0, 255));
}

// Reads a picture file whole and the size its PNG header declares. A file that is no plain
// file, no PNG file, or larger than any picture of the game is refused with the reason kept.
bool read_picture(const std::string& path, std::string& bytes, int* w, int* h) {
    std::string why;
    if (read_plain_file(path, MAX_PICTURE_BYTES, bytes, why) &&
        png_size(bytes, MAX_PICTURE_SIDE, *w, *h, why))
        return true;
    g->load_error = why;
    return false;
}

// Decodes a picture file quietly once its header passed; on failure the reason is kept.
SDL_Surface* decode_picture(const std::string& path) {
    std::string bytes;
    int w = 0, h = 0;
    if (!read_picture(path, bytes, &w, &h)) return nullptr;
    SDL_Surface* surface = nullptr;
    quietly([&] {
        surface = IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())),
                                   1, "PNG");
    });
    if (!surface) g->load_error = IMG_GetError();
    return surface;
}

// Decodes a deferred picture. A file that fails now stays blank: it draws nothing, and is
// named once, as the catalogue names the files that fail while loading.
SDL_Texture* texture_of(Picture& pic) {
    if (pic.texture || pic.deferred_path.empty()) return pic.texture.get();
    const std::string path = std::exchange(pic.deferred_path, {});
    SDL_Surface* surface = decode_picture(path);
    if (!surface) {
        auto& failed = g->failed_pictures;
        if (std::find(failed.begin(), failed.end(), path) == failed.end()) {
            failed.push_back(path);
            std::fprintf(stderr, "tarvo: cannot load %s: %s\n", path.c_str(),
                         g->load_error.c_str());
        }
        return nullptr;
    }
    pic.texture.reset(SDL_CreateTextureFromSurface(g->renderer, surface));
    if (pic.texture)
        pic.pixels = surface;
    else
        SDL_FreeSurface(surface);
    return pic.texture.get();
}

SDL_Texture* silhouette_of(Picture& pic) {
    if (pic.silhouette || !pic.pixels) return pic.silhouette.get();
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(pic.pixels, SDL_PIXELFORMAT_RGBA32, 0);
    if (!copy) return nullptr;
    SDL_LockSurface(copy);
    for (int y = 0; y < copy->h; ++y) {
        auto* row = static_cast<Uint8*>(copy->pixels) + y * copy->pitch;
        for (int x = 0; x < copy->w; ++x) row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
    }
    SDL_UnlockSurface(copy);
    pic.silhouette.reset(SDL_CreateTextureFromSurface(g->renderer, copy));
    SDL_FreeSurface(copy);
    return pic.silhouette.get();
}

// Pixels stay sharp at whole scales; a picture shrunk below one whole scale is smoothed, or
// thin lines and small texts would lose rows.
void match_scale_mode(SDL_Texture* texture) {
    const SDL_ScaleMode wanted = g->shrunk ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    SDL_ScaleMode now = wanted;
    if (SDL_GetTextureScaleMode(texture, &now) == 0 && now != wanted)
        SDL_SetTextureScaleMode(texture, wanted);
}

// Prepares the texture of an image for one draw with the current blend state.
SDL_Texture* prepare(int handle, SDL_Rect* src) {
    if (!g || !g->renderer || handle < 0 || handle >= static_cast<int>(g->images.size()))
        return nullptr;
    const ImageHandle& image = g->images[static_cast<std::size_t>(handle)];
    Picture& pic = g->pictures[static_cast<std::size_t>(image.picture)];
    *src = image.src;
    SDL_Texture* texture = texture_of(pic);
    if (!texture) return nullptr;
    if (g->blend == Blend::Glow) {
        texture = silhouette_of(pic);
        if (!texture) return nullptr;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
    } else {
        SDL_SetTextureBlendMode(texture,
                                g->blend == Blend::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureAlphaMod(texture, blend_alpha());
    SDL_SetTextureColorMod(texture, g->bright.r, g->bright.g, g->bright.b);
    match_scale_mode(texture);
    return texture;
}

void set_draw_colour(Colour colour) {
    const SDL_Color c = sdl_colour(colour, blend_alpha());
    SDL_SetRenderDrawBlendMode(g->renderer, g->blend == Blend::Add || g->blend == Blend::Glow
                                                ? SDL_BLENDMODE_ADD
                                                : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(g->renderer, c.r, c.g, c.b, c.a);
}

void geometry(SDL_Texture* texture, const SDL_Vertex* v, int count) {
    SDL_RenderGeometry(g->renderer, texture, v, count, nullptr, 0);
}

// ---- input ----

// What tells one pad from another across unplugging: its GUID (maker, model, connection)
// and, where the driver knows it, its serial number.
std::string pad_identity(SDL_GameController* pad) {
    SDL_Joystick* stick = SDL_GameControllerGetJoystick(pad);
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(stick), guid, sizeof guid);
    const char* serial = SDL_JoystickGetSerial(stick);
    return std::string(guid) + "/" + (serial ? serial : "");
}

// The slot for a pad plugged in: its own earlier slot while that is free, otherwise the lowest
// free slot; -1 when four pads are in already.
int free_pad_slot(const std::string& identity) {
    int lowest = -1;
    for (std::size_t i = 0; i < g->pads.size(); ++i) {
        if (g->pads[i]) continue;
        if (g->pad_owners[i] == identity) return static_cast<int>(i);
        if (lowest < 0) lowest = static_cast<int>(i);
    }
    return lowest;
}

int pad_slot(SDL_JoystickID id) {
    for (std::size_t i = 0; i < g->pads.size(); ++i)
        if (g->pads[i] && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(g->pads[i])) == id)
            return static_cast<int>(i);
    return -1;
}

void open_pad(int device_index) {
    // SDL announces the pads present at start-up as added too; one may be open already.
    if (!SDL_IsGameController(device_index) ||
        pad_slot(SDL_JoystickGetDeviceInstanceID(device_index)) >= 0)
        return;
    SDL_GameController* pad = SDL_GameControllerOpen(device_index);
    if (!pad) return;
    std::string identity = pad_identity(pad);
    const int slot = free_pad_slot(identity);
    if (slot < 0) {
        SDL_GameControllerClose(pad);
        return;
    }
    g->pads[static_cast<std::size_t>(slot)] = pad;
    g->pad_owners[static_cast<std::size_t>(slot)] = std::move(identity);
}

void close_pad(SDL_JoystickID id) {
    const int slot = pad_slot(id);
    if (slot < 0) return;
    SDL_GameControllerClose(g->pads[static_cast<std::size_t>(slot)]);
    g->pads[static_cast<std::size_t>(slot)] = nullptr;
    // A fifth pad waiting for room takes the slot now.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open_pad(i);
}

// Button 1 upward: A (bomb / OK), B (punch / cancel), X (kick), Y, left shoulder, Start
// (menu), then the rest; the D-pad gives the direction bits.
constexpr SDL_GameControllerButton BUTTON_ORDER[] = {SDL_CONTROLLER_BUTTON_A,
                                                     SDL_CONTROLLER_BUTTON_B,
                                                     SDL_CONTROLLER_BUTTON_X,
                                                     SDL_CONTROLLER_BUTTON_Y,
                                                     SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                     SDL_CONTROLLER_BUTTON_START,
                                                     SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                     SDL_CONTROLLER_BUTTON_BACK,
                                                     SDL_CONTROLLER_BUTTON_LEFTSTICK,
                                                     SDL_CONTROLLER_BUTTON_RIGHTSTICK,
                                                     SDL_CONTROLLER_BUTTON_GUIDE};
constexpr int FIRST_BUTTON_BIT = 0x10;

// The state word bit of a pad button; 0 for a button the word has no bit for.
int button_bit(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return 0x1;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return 0x2;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return 0x4;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return 0x8;
    default:
        break;
    }
    int bit = FIRST_BUTTON_BIT;
    for (SDL_GameControllerButton b : BUTTON_ORDER) {
        if (b == button) return bit;
        bit <<= 1;
    }
    return 0;
}

// The keys that edit a typed text, as the characters typed_text gives for them.
void typed_key(SDL_Scancode scancode) {
    if (scancode == SDL_SCANCODE_BACKSPACE) g->typed += '\b';
    if (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) g->typed += '\n';
}

void key_event(SDL_Scancode scancode, bool down) {
    const int code = scan_code_from_sdl(scancode);
    if (code <= 0) return;
    g->keys_held[static_cast<std::size_t>(code)] = down;
    if (down) g->keys_pressed[static_cast<std::size_t>(code)] = true;
}

int pad_word(SDL_GameController* pad) {
    constexpr int DEAD_ZONE = 12000;
    auto button = [&](SDL_GameControllerButton b) {
        return SDL_GameControllerGetButton(pad, b) != 0;
    };
    const int ax = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    const int ay = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    int word = 0;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || ay > DEAD_ZONE) word |= 0x1;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || ax < -DEAD_ZONE) word |= 0x2;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || ax > DEAD_ZONE) word |= 0x4;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_UP) || ay < -DEAD_ZONE) word |= 0x8;
    int bit = FIRST_BUTTON_BIT;
    for (SDL_GameControllerButton b : BUTTON_ORDER) {
        if (button(b)) word |= bit;
        bit <<= 1;
    }
    if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 16000) word |= bit;
    if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 16000) word |= bit << 1;
    return word;
}

void toggle_fullscreen() {
    g->fullscreen = !g->fullscreen;
    SDL_SetWindowFullscreen(g->window, g->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// The largest whole scale whose picture fits w x h, at least 1.
int scale_for(int w, int h) {
    return std::max(1, std::min(w / SCREEN_W, h / SCREEN_H));
}

// The wanted scale, or the largest that fits the desktop when it is 0 or too big.
int window_scale(int wanted) {
    SDL_Rect usable{0, 0, SCREEN_W, SCREEN_H};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return std::max(wanted, 1);
    // Leave room for the window frame.
    const int fits = scale_for(usable.w - 16, usable.h - 48);
    return wanted > 0 ? std::min(wanted, fits) : fits;
}

// Whole scales keep the pixels sharp, with bars around the picture. Below one whole picture
// they would crop it instead, so a smaller window has the picture scaled down to fit it,
// smoothly, with bars on the long side.
void fit_picture() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(g->renderer, &w, &h);
    g->shrunk = w < SCREEN_W || h < SCREEN_H;
    SDL_RenderSetIntegerScale(g->renderer, g->shrunk ? SDL_FALSE : SDL_TRUE);
}

void window_resized() {
    fit_picture();
    if (g->fullscreen) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(g->window, &w, &h);
    g->scale = scale_for(w, h);
}

// A window needs an X or Wayland display, unless the person names a video driver; without
// one SDL would fall back to drawing nowhere.
bool has_display() {
    return SDL_getenv("SDL_VIDEODRIVER") || SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
}

void free_sound(SoundSlot& s) {
    if (s.music && g->playing_music >= 0) Mix_HaltMusic();
    s.chunk.reset();
    s.music.reset();
}

} // namespace

// ---- lifetime ----

bool init(const Options& options) {
    if (g) return true;
    g = new State;
    g->options = options;
    const bool window = options.mode == Mode::Window;
    if (!window) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_TIMER;
    if (window) systems |= SDL_INIT_GAMECONTROLLER;
    if (window && !has_display()) {
        std::fprintf(stderr, "tarvo: no display to open the window on; start the game on a "
                             "desktop, or set DISPLAY or WAYLAND_DISPLAY\n");
        shutdown();
        return false;
    }
    if (SDL_Init(systems) != 0) {
        std::fprintf(stderr, "tarvo: cannot start SDL: %s\n", SDL_GetError());
        shutdown();
        return false;
    }
    g->font_path = find_font_file();
    if (window && g->font_path.empty()) {
        std::fprintf(stderr, "tarvo: no Japanese font found; install the Debian package "
                             "fonts-dotgothic16\n");
        shutdown();
        return false;
    }
    if (g->font_path.empty())
        std::fprintf(stderr, "tarvo: no Japanese font found; install fonts-dotgothic16 (texts "
                             "are not shown without it)\n");
    // A machine without a sound device still plays, silently.
    const bool want_audio = window || options.offscreen_audio;
    if (want_audio && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        std::fprintf(stderr, "tarvo: no sound: %s\n", SDL_GetError());
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    if (window) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        g->scale = window_scale(options.scale);
        g->fullscreen = options.fullscreen;
        const Uint32 flags =
            SDL_WINDOW_RESIZABLE | (g->fullscreen ? Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP} : 0u);
        g->window =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             SCREEN_W * g->scale, SCREEN_H * g->scale, flags);
        if (!g->window) {
            std::fprintf(stderr, "tarvo: cannot open the window: %s\n", SDL_GetError());
            shutdown();
            return false;
        }
        // No vsync: the frame loop paces itself, whatever the monitor's rate.
        g->renderer = SDL_CreateRenderer(g->window, -1, SDL_RENDERER_ACCELERATED);
        if (!g->renderer) g->renderer = SDL_CreateRenderer(g->window, -1, SDL_RENDERER_SOFTWARE);
        if (!g->renderer) {
            std::fprintf(stderr, "tarvo: cannot draw: %s\n", SDL_GetError());
            shutdown();
            return false;
        }
        SDL_RenderSetLogicalSize(g->renderer, SCREEN_W, SCREEN_H);
        fit_picture();
    } else {
        g->offscreen =
            SDL_CreateRGBSurfaceWithFormat(0, SCREEN_W, SCREEN_H, 32, SDL_PIXELFORMAT_RGBA32);
        g->renderer = g->offscreen ? SDL_CreateSoftwareRenderer(g->offscreen) : nullptr;
        if (!g->renderer) {
            std::fprintf(stderr, "tarvo: cannot draw off screen: %s\n", SDL_GetError());
            shutdown();
            return false;
        }
    }
    if (want_audio && SDL_WasInit(SDL_INIT_AUDIO)) {
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
            Mix_Init(MIX_INIT_MP3);
            Mix_AllocateChannels(48);
            g->audio = true;
        } else {
            std::fprintf(stderr, "tarvo: no sound: %s\n", Mix_GetError());
        }
    }
    g->start_ticks = SDL_GetTicks64();
    return true;
}

void shutdown() {
    if (!g) return;
    g->text_cache.clear();
    g->fonts.clear();
    for (auto& s : g->sounds) free_sound(s);
    g->sounds.clear();
    for (auto& p : g->pictures) {
        p.texture.reset();
        p.silhouette.reset();
        if (p.pixels) SDL_FreeSurface(p.pixels);
    }
    g->pictures.clear();
    for (auto& pad : g->pads)
        if (pad) SDL_GameControllerClose(pad);
    if (g->audio) Mix_CloseAudio();
    if (g->renderer) SDL_DestroyRenderer(g->renderer);
    if (g->offscreen) SDL_FreeSurface(g->offscreen);
    if (g->window) SDL_DestroyWindow(g->window);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    delete g;
    g = nullptr;
}

bool is_offscreen() {
    return offscreen();
}

int process_messages() {
    if (!g) return 1;
    // A new frame: the presses it sees are those that come in now.
    g->keys_pressed.fill(false);
    g->pad_presses = g->hook_pad_presses;
    g->hook_pad_presses.fill(0);
    g->typed.clear();
    g->typed.swap(g->hook_typed);
    SDL_Event e;
    int closed = 0;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            closed = 1;
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT) &&
                g->window)
                toggle_fullscreen();
            key_event(e.key.keysym.scancode, true);
            typed_key(e.key.keysym.scancode);
            break;
        case SDL_TEXTINPUT:
            g->typed += e.text.text;
            break;
        case SDL_KEYUP:
            key_event(e.key.keysym.scancode, false);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (const int slot = pad_slot(e.cbutton.which); slot >= 0)
                g->pad_presses[static_cast<std::size_t>(slot)] |= button_bit(e.cbutton.button);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && g->window) window_resized();
            break;
        case SDL_CONTROLLERDEVICEADDED:
            open_pad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            close_pad(e.cdevice.which);
            break;
        default:
            break;
        }
    }
    return closed;
}

int clear_screen() {
    if (!g || !g->renderer) return 1;
    SDL_SetRenderDrawBlendMode(g->renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(g->renderer, 0, 0, 0, 255);
    g->layout = {};
    return SDL_RenderClear(g->renderer) == 0 ? 0 : 1;
}

void present() {
    if (!g || !g->renderer) return;
    if (g->window) SDL_RenderPresent(g->renderer);
    // Texts not drawn in a while leave the cache so it never grows without bound.
    if (g->text_cache.size() > 1024) g->text_cache.clear();
}

void set_window(const WindowState& wanted) {
    if (!g || !g->window) return;
    if (wanted.fullscreen != g->fullscreen) toggle_fullscreen();
    if (wanted.fullscreen) return;
    const int scale = window_scale(wanted.scale);
    SDL_SetWindowSize(g->window, SCREEN_W * scale, SCREEN_H * scale);
    g->scale = scale;
}

WindowState window_state() {
    if (!g || !g->window) return {};
    return WindowState{g->scale, g->fullscreen};
}

bool save_screenshot(const std::string& path) {
    if (!g || !g->renderer) return false;
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, SCREEN_W, SCREEN_H, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    bool ok = false;
    if (g->offscreen) {
        ok = SDL_BlitSurface(g->offscreen, nullptr, shot, nullptr) == 0;
    } else {
        ok = SDL_RenderReadPixels(g->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                  shot->pitch) == 0;
    }
    if (ok) {
        // The picture on screen is opaque.
        SDL_LockSurface(shot);
        for (int y = 0; y < shot->h; ++y) {
            auto* row = static_cast<Uint8*>(shot->pixels) + y * shot->pitch;
            for (int x = 0; x < shot->w; ++x) row[x * 4 + 3] = 255;
        }
        SDL_UnlockSurface(shot);
        ok = IMG_SavePNG(shot, path.c_str()) == 0;
    }
    SDL_FreeSurface(shot);
    return ok;
}

// ---- time ----

int now_ms() {
    if (!g) return 0;
    if (offscreen()) return static_cast<int>(g->virtual_ms);
    return static_cast<int>(SDL_GetTicks64() - g->start_ticks);
}

void delay_ms(int ms) {
    if (!g || ms <= 0) return;
    if (offscreen())
        g->virtual_ms += ms;
    else
        SDL_Delay(static_cast<Uint32>(ms));
}

// ---- images ----

namespace {

// Opens a picture file and tells its size. Deferred pictures only read the PNG header here;
// the rest is decoded at once. Returns false for a missing or unreadable file.
bool open_picture(const std::string& path, Picture& pic, int* w, int* h) {
    std::string bytes;
    if (g->options.defer_pictures && offscreen() && read_picture(path, bytes, w, h)) {
        pic.deferred_path = path;
        return true;
    }
    SDL_Surface* surface = decode_picture(path);
    if (!surface) return false;
    pic.texture.reset(SDL_CreateTextureFromSurface(g->renderer, surface));
    if (!pic.texture) {
        g->load_error = SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    pic.pixels = surface;
    *w = surface->w;
    *h = surface->h;
    return true;
}

int add_picture(Picture pic) {
    g->pictures.push_back(std::move(pic));
    return static_cast<int>(g->pictures.size()) - 1;
}

int add_image(int picture, SDL_Rect src) {
    g->images.push_back(ImageHandle{picture, src});
    return static_cast<int>(g->images.size()) - 1;
}

} // namespace

int load_image(const std::string& path) {
    if (!g || !g->renderer) return INVALID;
    g->load_error.clear();
    Picture pic;
    int w = 0, h = 0;
    if (!open_picture(path, pic, &w, &h)) return INVALID;
    return add_image(add_picture(std::move(pic)), SDL_Rect{0, 0, w, h});
}

SpriteSheet load_sheet(const std::string& path, int frame_w, int frame_h) {
    SpriteSheet sheet;
    sheet.fill(INVALID);
    if (!g || !g->renderer) return sheet;
    g->load_error.clear();
    if (frame_w <= 0 || frame_h <= 0) return sheet;
    Picture pic;
    int w = 0, h = 0;
    if (!open_picture(path, pic, &w, &h)) return sheet;
    if (w < frame_w * 4 || h < frame_h * 4) {
        g->load_error = "the picture is " + std::to_string(w) + " x " + std::to_string(h) +
                        ", smaller than 4 x 4 frames of " + std::to_string(frame_w) + " x " +
                        std::to_string(frame_h);
        if (pic.pixels) SDL_FreeSurface(pic.pixels);
        return sheet;
    }
    const int picture = add_picture(std::move(pic));
    for (int i = 0; i < 16; ++i)
        sheet[static_cast<std::size_t>(i)] =
            add_image(picture, SDL_Rect{(i % 4) * frame_w, (i / 4) * frame_h, frame_w, frame_h});
    return sheet;
}

std::string load_error() {
    return g ? g->load_error : std::string{};
}

bool image_size(int handle, int* w, int* h) {
    if (!g || handle < 0 || handle >= static_cast<int>(g->images.size())) return false;
    const SDL_Rect& r = g->images[static_cast<std::size_t>(handle)].src;
    if (w) *w = r.w;
    if (h) *h = r.h;
    return true;
}

void set_blend(Blend mode, int param) {
    if (!g) return;
    g->blend = mode;
    g->blend_param = param;
}

void set_bright(int r, int gr, int b) {
    if (!g) return;
    g->bright = SDL_Color{static_cast<Uint8>(std::clamp(r, 0, 255)),
                          static_cast<Uint8>(std::clamp(gr, 0, 255)),
                          static_cast<Uint8>(std::clamp(b, 0, 255)), 255};
}

void draw_image(int x, int y, int handle) {
    SDL_Rect src;
    SDL_Texture* t = prepare(handle, &src);
    if (!t) return;
    const SDL_Rect dst{x, y, src.w, src.h};
    SDL_RenderCopy(g->renderer, t, &src, &dst);
    if (g->record_layout)
        g->layout.images.push_back(
            {{x, y, src.w, src.h}, static_cast<int>(g->layout.texts.size())});
}

void draw_extend(int x1, int y1, int x2, int y2, int handle) {
    SDL_Rect src;
    SDL_Texture* t = prepare(handle, &src);
    if (!t) return;
    const SDL_Rect dst{x1, y1, x2 - x1, y2 - y1};
    SDL_RenderCopy(g->renderer, t, &src, &dst);
}

void draw_rota(double cx, double cy, double scale, double angle, int handle) {
    SDL_Rect src;
    SDL_Texture* t = prepare(handle, &src);
    if (!t) return;
    const float w = static_cast<float>(src.w * scale), h = static_cast<float>(src.h * scale);
    const SDL_FRect dst{static_cast<float>(cx) - w / 2, static_cast<float>(cy) - h / 2, w, h};
    SDL_RenderCopyExF(g->renderer, t, &src, &dst, angle * 180.0 / M_PI, nullptr, SDL_FLIP_NONE);
}

void draw_modi(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle) {
    SDL_Rect src;
    SDL_Texture* t = prepare(handle, &src);
    if (!t) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    const float u0 = static_cast<float>(src.x) / tw, v0 = static_cast<float>(src.y) / th;
    const float u1 = static_cast<float>(src.x + src.w) / tw;
    const float v1 = static_cast<float>(src.y + src.h) / th;
    Uint8 r = 255, gr = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(t, &r, &gr, &b);
    SDL_GetTextureAlphaMod(t, &a);
    const SDL_Color c{r, gr, b, a};
    auto vertex = [&](int x, int y, float u, float v) {
        return SDL_Vertex{SDL_FPoint{static_cast<float>(x), static_cast<float>(y)}, c,
                          SDL_FPoint{u, v}};
    };
    const SDL_Vertex v[6] = {vertex(x1, y1, u0, v0), vertex(x2, y2, u1, v0),
                             vertex(x3, y3, u1, v1), vertex(x1, y1, u0, v0),
                             vertex(x3, y3, u1, v1), vertex(x4, y4, u0, v1)};
    geometry(t, v, 6);
}

// ---- shapes ----

void fill_box(int x1, int y1, int x2, int y2, Colour colour) {
    if (!g || !g->renderer || x2 <= x1 || y2 <= y1) return;
    set_draw_colour(colour);
    const SDL_Rect r{x1, y1, x2 - x1, y2 - y1};
    SDL_RenderFillRect(g->renderer, &r);
}

void draw_box_outline(int x1, int y1, int x2, int y2, Colour colour) {
    if (!g || !g->renderer || x2 <= x1 || y2 <= y1) return;
    set_draw_colour(colour);
    const SDL_Rect r{x1, y1, x2 - x1, y2 - y1};
    SDL_RenderDrawRect(g->renderer, &r);
}

void fill_circle(int cx, int cy, int r, Colour colour) {
    if (!g || !g->renderer || r < 0) return;
    set_draw_colour(colour);
    for (int dy = -r; dy <= r; ++dy) {
        const int dx = static_cast<int>(std::sqrt(static_cast<double>(r * r - dy * dy)));
        SDL_RenderDrawLine(g->renderer, cx - dx, cy + dy, cx + dx, cy + dy);
    }
}

void draw_circle_outline(int cx, int cy, int r, Colour colour) {
    if (!g || !g->renderer || r < 0) return;
    set_draw_colour(colour);
    const int steps = std::max(16, r * 4);
    for (int i = 0; i < steps; ++i) {
        const double a0 = 2 * M_PI * i / steps, a1 = 2 * M_PI * (i + 1) / steps;
        SDL_RenderDrawLineF(g->renderer, static_cast<float>(cx + r * std::cos(a0)),
                            static_cast<float>(cy + r * std::sin(a0)),
                            static_cast<float>(cx + r * std::cos(a1)),
                            static_cast<float>(cy + r * std::sin(a1)));
    }
}

void fill_triangle(int x1, int y1, int x2, int y2, int x3, int y3, Colour colour) {
    if (!g || !g->renderer) return;
    const SDL_Color c = sdl_colour(colour, blend_alpha());
    auto vertex = [&](int x, int y) {
        return SDL_Vertex{SDL_FPoint{static_cast<float>(x), static_cast<float>(y)}, c,
                          SDL_FPoint{0, 0}};
    };
    const SDL_Vertex v[3] = {vertex(x1, y1), vertex(x2, y2), vertex(x3, y3)};
    SDL_SetRenderDrawBlendMode(g->renderer,
                               g->blend == Blend::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    geometry(nullptr, v, 3);
}

void draw_line(int x1, int y1, int x2, int y2, Colour colour) {
    if (!g || !g->renderer) return;
    set_draw_colour(colour);
    SDL_RenderDrawLine(g->renderer, x1, y1, x2, y2);
}

// ---- fonts ----

namespace {

// The smallest box around the pixels of a surface that are not fully transparent.
SDL_Rect ink_box(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return {0, 0, 0, 0};
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The game lays texts out on cells as tall as the font size with the text's top at the
// cell's top. A face's line box is taller (room for accents above, descenders below), so
// the cell starts where full-width ideographs and kana start: they fill the em square.
int cell_top(TTF_Font* face) {
    SDL_Surface* sample =
        TTF_RenderUTF8_Blended(face, "漢字パスワード！", SDL_Color{255, 255, 255, 255});
    if (!sample) return 0;
    const int top = ink_box(sample).y;
    SDL_FreeSurface(sample);
    return top;
}

} // namespace

int create_font(int size, bool edged) {
    if (!g || size <= 0) return INVALID;
    FontSlot slot;
    slot.face.reset(open_face(size));
    if (!slot.face) {
        if (!g->font_warned && !g->font_path.empty())
            std::fprintf(stderr, "tarvo: cannot open font %s: %s\n", g->font_path.c_str(),
                         TTF_GetError());
        g->font_warned = true;
        return INVALID;
    }
    if (edged) {
        slot.edge.reset(open_face(size));
        if (slot.edge) TTF_SetFontOutline(slot.edge.get(), std::max(1, size / 24));
    }
    slot.size = size;
    slot.cell_top = cell_top(slot.face.get());
    slot.in_use = true;
    for (std::size_t i = 0; i < g->fonts.size(); ++i) {
        if (!g->fonts[i].in_use) {
            g->fonts[i] = std::move(slot);
            return static_cast<int>(i);
        }
    }
    g->fonts.push_back(std::move(slot));
    return static_cast<int>(g->fonts.size()) - 1;
}

void delete_font(int font) {
    if (!g || font < 0 || font >= static_cast<int>(g->fonts.size())) return;
    FontSlot& slot = g->fonts[static_cast<std::size_t>(font)];
    // The slot may be reused by the next font: forget what was drawn with this one.
    for (auto it = g->text_cache.begin(); it != g->text_cache.end();) {
        if (it->first.font == font)
            it = g->text_cache.erase(it);
        else
            ++it;
    }
    slot = FontSlot{};
}

int string_width(int font, const std::string& text) {
    if (!g || font < 0 || font >= static_cast<int>(g->fonts.size()) || text.empty()) return 0;
    const FontSlot& slot = g->fonts[static_cast<std::size_t>(font)];
    if (!slot.face) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(slot.face.get(), text.c_str(), &w, &h);
    return w;
}

namespace {

// Renders a text once into a texture; edged fonts get a black edge around every glyph.
RenderedText render_text(const FontSlot& slot, const std::string& text, Colour colour) {
    SDL_Surface* picture =
        TTF_RenderUTF8_Blended(slot.face.get(), text.c_str(), sdl_colour(colour));
    if (!picture) return {};
    if (slot.edge) {
        const int outline = TTF_GetFontOutline(slot.edge.get());
        SDL_Surface* edge =
            TTF_RenderUTF8_Blended(slot.edge.get(), text.c_str(), SDL_Color{0, 0, 0, 255});
        if (edge) {
            SDL_Rect at{outline, outline, picture->w, picture->h};
            SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(picture, nullptr, edge, &at);
            SDL_FreeSurface(picture);
            picture = edge;
        }
    }
    RenderedText rendered{TexturePtr(SDL_CreateTextureFromSurface(g->renderer, picture)),
                          ink_box(picture)};
    SDL_FreeSurface(picture);
    if (rendered.texture) SDL_SetTextureBlendMode(rendered.texture.get(), SDL_BLENDMODE_BLEND);
    return rendered;
}

} // namespace

void draw_string(int x, int y, const std::string& text, Colour colour, int font) {
    if (!g || !g->renderer || font < 0 || font >= static_cast<int>(g->fonts.size()) || text.empty())
        return;
    const FontSlot& slot = g->fonts[static_cast<std::size_t>(font)];
    if (!slot.face) return;
    const TextKey key{font, colour, text};
    auto it = g->text_cache.find(key);
    if (it == g->text_cache.end()) {
        RenderedText rendered = render_text(slot, text, colour);
        if (!rendered.texture) return;
        it = g->text_cache.emplace(key, std::move(rendered)).first;
    }
    SDL_Texture* t = it->second.texture.get();
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    // An edged text grows by its edge on every side; keep the glyphs where they belong.
    const int outline = slot.edge ? TTF_GetFontOutline(slot.edge.get()) : 0;
    SDL_SetTextureAlphaMod(t, blend_alpha());
    match_scale_mode(t);
    const SDL_Rect dst{x - outline, y - slot.cell_top - outline, w, h};
    SDL_RenderCopy(g->renderer, t, nullptr, &dst);
    if (g->record_layout) {
        const SDL_Rect& ink = it->second.ink;
        g->layout.texts.push_back({text,
                                   slot.size,
                                   {x, y, string_width(font, text), slot.size},
                                   {dst.x + ink.x, dst.y + ink.y, ink.w, ink.h}});
    }
}

void record_layout(bool on) {
    if (g) g->record_layout = on;
}

const DrawnLayout& drawn_layout() {
    static const DrawnLayout none;
    return g ? g->layout : none;
}

void set_default_font_size(int size) {
    if (g && size > 0) g->default_size = size;
}

int default_font_size() {
    return g ? g->default_size : 15;
}

int default_string_width(const std::string& text) {
    if (!g) return 0;
    return string_width(default_font(), text);
}

void draw_default_string(int x, int y, const std::string& text, Colour colour) {
    if (!g) return;
    draw_string(x, y, text, colour, default_font());
}

// ---- sound ----

namespace {

int add_sound(SoundSlot slot) {
    g->sounds.push_back(std::move(slot));
    return static_cast<int>(g->sounds.size()) - 1;
}

SoundSlot* sound_at(int handle) {
    if (!g || handle < 0 || handle >= static_cast<int>(g->sounds.size())) return nullptr;
    return &g->sounds[static_cast<std::size_t>(handle)];
}

} // namespace

int load_sound(const std::string& path) {
    if (!g) return INVALID;
    g->load_error.clear();
    if (!g->audio) return INVALID;
    SoundSlot slot;
    quietly([&] { slot.chunk.reset(Mix_LoadWAV(path.c_str())); });
    if (!slot.chunk) {
        g->load_error = Mix_GetError();
        return INVALID;
    }
    int freq = 44100, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&freq, &format, &channels);
    const int frame_bytes = channels * (SDL_AUDIO_BITSIZE(format) / 8);
    slot.length_ms = static_cast<int>(static_cast<long long>(slot.chunk->alen) * 1000 /
                                      (static_cast<long long>(frame_bytes) * freq));
    return add_sound(std::move(slot));
}

int load_music(const std::string& path) {
    if (!g) return INVALID;
    g->load_error.clear();
    if (!g->audio) return INVALID;
    SoundSlot slot;
    quietly([&] { slot.music.reset(Mix_LoadMUS(path.c_str())); });
    if (!slot.music) {
        g->load_error = Mix_GetError();
        return INVALID;
    }
    const double seconds = Mix_MusicDuration(slot.music.get());
    slot.length_ms = seconds > 0 ? static_cast<int>(seconds * 1000) : 0;
    return add_sound(std::move(slot));
}

int sound_length_ms(int handle) {
    const SoundSlot* s = sound_at(handle);
    return s ? s->length_ms : 0;
}

namespace {

int mixer_volume(int percent) {
    return std::clamp(percent, 0, 100) * MIX_MAX_VOLUME / 100;
}

void apply_volumes() {
    if (!g->audio) return;
    Mix_VolumeMusic(mixer_volume(g->volumes.music));
    Mix_Volume(-1, mixer_volume(g->volumes.effects));
}

} // namespace

void set_volumes(const Volumes& volumes) {
    if (!g) return;
    g->volumes = volumes;
    apply_volumes();
}

Volumes volumes() {
    return g ? g->volumes : Volumes{};
}

void play_sound(int handle) {
    SoundSlot* s = sound_at(handle);
    if (!s || !s->chunk) return;
    // Three copies at most: a fourth play restarts the oldest copy.
    int& channel = s->channels[static_cast<std::size_t>(s->next_copy)];
    if (channel >= 0 && Mix_Playing(channel) && Mix_GetChunk(channel) == s->chunk.get())
        Mix_HaltChannel(channel);
    channel = Mix_PlayChannel(-1, s->chunk.get(), 0);
    s->next_copy = (s->next_copy + 1) % 3;
}

void play_music(int handle) {
    SoundSlot* s = sound_at(handle);
    if (!s) return;
    if (s->chunk) {
        play_sound(handle);
        return;
    }
    if (!s->music) return;
    Mix_PlayMusic(s->music.get(), -1);
    g->playing_music = handle;
}

void stop_sound(int handle) {
    SoundSlot* s = sound_at(handle);
    if (!s) return;
    if (s->music) {
        if (g->playing_music == handle) {
            Mix_HaltMusic();
            g->playing_music = INVALID;
        }
        return;
    }
    for (int& channel : s->channels) {
        if (channel >= 0 && Mix_GetChunk(channel) == s->chunk.get()) Mix_HaltChannel(channel);
        channel = -1;
    }
}

// ---- input ----

namespace {

// A window reads the script instead of its devices while scripting is on; off screen both
// are read (there the devices are only what the test hooks send).
bool reads_script() {
    return g->scripted || offscreen();
}
bool reads_devices() {
    return !g->scripted || offscreen();
}

} // namespace

int read_keyboard(std::array<std::uint8_t, 256>& keys) {
    keys.fill(0);
    if (!g) return -1;
    if (reads_script()) keys = g->script_keys;
    if (reads_devices())
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (g->keys_held[i] || g->keys_pressed[i]) keys[i] = 0x80;
    return 0;
}

int joypad_state(int pad) {
    if (!g || pad < 1 || pad > 4) return 0;
    const auto slot = static_cast<std::size_t>(pad - 1);
    int word = reads_script() ? g->script_pads[slot] : 0;
    if (reads_devices()) {
        if (g->pads[slot]) word |= pad_word(g->pads[slot]);
        word |= g->pad_presses[slot];
    }
    return word;
}

void script_enable(bool on) {
    if (g) g->scripted = on;
}

void script_set_key(int scan_code, bool down) {
    if (!g || scan_code < 0 || scan_code > 255) return;
    g->script_keys[static_cast<std::size_t>(scan_code)] = down ? 0x80 : 0;
}

void script_set_pad(int pad, int state) {
    if (!g || pad < 1 || pad > 4) return;
    g->script_pads[static_cast<std::size_t>(pad - 1)] = state;
}

void script_clear() {
    if (!g) return;
    g->script_keys.fill(0);
    g->script_pads.fill(0);
}

void script_type_text(const std::string& text) {
    if (g) g->hook_typed += text;
}

const std::string& typed_text() {
    static const std::string none;
    return g ? g->typed : none;
}

void test_push_key_event(int scan_code, bool down) {
    if (!g) return;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(sdl_from_scan_code(scan_code));
    SDL_PushEvent(&e);
}

void test_press_pad_bits(int pad, int bits) {
    if (!g || pad < 1 || pad > 4) return;
    g->hook_pad_presses[static_cast<std::size_t>(pad - 1)] |= bits;
}

} // namespace kit
