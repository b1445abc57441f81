// The platform layer: window, drawing, fonts, sound, keyboard, joypads, clock and random
// numbers. This header is the only door between the game and the operating system; no
// SDL type appears in it, and the game never includes SDL itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

constexpr int SCREEN_W = 544;
constexpr int SCREEN_H = 480;

// Window: a real, resizable, integer-scaled window.
// Offscreen: the same drawing onto a memory surface, no audio device, a virtual clock that
// advances only when the game sleeps, and input only from the script calls below.
enum class Mode { Window, Offscreen };

struct Options {
    Mode mode = Mode::Window;
    std::string title = "tarvo ver0.2";
    // Offscreen only: open the dummy audio driver so sounds can be decoded (asset tests).
    bool offscreen_audio = false;
    // Offscreen only: a PNG file is decoded on its first draw instead of at load; loading
    // reads its header for the size. For tests and tools that draw few frames or none.
    bool defer_pictures = false;
    // Window only: the whole scale of 544 x 480 to open at (0 or more than fits: the largest
    // that fits the desktop), and whether to start in full screen.
    int scale = 0;
    bool fullscreen = false;
};

// Returns false, after one line on stderr saying what is missing, when the video system
// cannot be started; a window also needs a display and a Japanese font.
bool init(const Options& options);
void shutdown();
bool is_offscreen();

// Handles window events. Returns nonzero once the window has been closed.
int process_messages();
// Clears the back buffer to black. Returns nonzero on failure.
int clear_screen();
void present();
// Writes the current back buffer as a 544 x 480 PNG.
bool save_screenshot(const std::string& path);

// The window's whole scale (the largest that fits its size in a window) and whether it
// fills the screen; the person at the window changes both (resizing, Alt+Enter).
struct WindowState {
    int scale = 0;
    bool fullscreen = false;
    bool operator==(const WindowState&) const = default;
};
WindowState window_state();
// Puts the window at a whole scale (0: the largest that fits the desktop) or full screen, as
// the person would by resizing or with Alt+Enter. Nothing without a window.
void set_window(const WindowState& wanted);

// ---- time and random numbers ----
// Milliseconds since init (virtual in Offscreen mode).
int now_ms();
// Sleeps (advances the virtual clock in Offscreen mode).
void delay_ms(int ms);
void seed_random(std::uint64_t seed);
// The generator's whole state, for saving and restoring a moment of play.
std::uint64_t random_state();
void set_random_state(std::uint64_t state);
// Uniform integer in 0 ... n inclusive; 0 for n <= 0.
int random(int n);

// ---- colours ----
using Colour = std::uint32_t; // 0xRRGGBB
constexpr Colour rgb(int r, int g, int b) {
    return (static_cast<Colour>(r & 255) << 16) | (static_cast<Colour>(g & 255) << 8) |
           static_cast<Colour>(b & 255);
}

// ---- images ----
using SpriteSheet = std::array<int, 16>; // frame 4 * row + column; -1 = invalid
constexpr int INVALID = -1;

// A single picture; -1 when the file is missing or unreadable.
int load_image(const std::string& path);
// A 4 x 4 sheet of frame_w x frame_h frames. Every frame is -1 when the file is missing,
// unreadable, too small, or the frame size is zero.
SpriteSheet load_sheet(const std::string& path, int frame_w, int frame_h);
// Why the last load_image, load_sheet, load_sound or load_music call gave invalid handles, in
// one line; empty when it worked or was not tried (no audio device, a zero frame size).
std::string load_error();
// Width and height of a handle; false for an invalid handle.
bool image_size(int handle, int* w, int* h);

enum class Blend { Normal, Alpha, Add, Glow };
// Blend mode and its strength 0..255 for the drawing calls that follow.
// Glow draws an image as a solid silhouette in the draw brightness colour, added to the screen.
void set_blend(Blend mode, int param);
// Multiplies the colour of drawn images; (255, 255, 255) is unchanged.
void set_bright(int r, int g, int b);

void draw_image(int x, int y, int handle);
// Stretched onto the rectangle (x1, y1)-(x2, y2), right and bottom edges excluded.
void draw_extend(int x1, int y1, int x2, int y2, int handle);
// Rotated by angle (radians, clockwise) and scaled about the centre (cx, cy).
void draw_rota(double cx, double cy, double scale, double angle, int handle);
// Warped onto four corners: top-left, top-right, bottom-right, bottom-left.
void draw_modi(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle);

// ---- shapes, drawn with the current blend mode ----
// Filled box from (x1, y1) to (x2, y2), right and bottom edges excluded.
void fill_box(int x1, int y1, int x2, int y2, Colour colour);
void draw_box_outline(int x1, int y1, int x2, int y2, Colour colour);
void fill_circle(int cx, int cy, int r, Colour colour);
void draw_circle_outline(int cx, int cy, int r, Colour colour);
void fill_triangle(int x1, int y1, int x2, int y2, int x3, int y3, Colour colour);
void draw_line(int x1, int y1, int x2, int y2, Colour colour);

// ---- fonts and text (UTF-8) ----
// Creates a font of the given pixel size; edged fonts draw a dark edge around each glyph.
// Returns -1 when no font face is available.
int create_font(int size, bool edged);
void delete_font(int font);
int string_width(int font, const std::string& text);
// The text's glyphs fill the cell that starts at (x, y) and is as tall as the font size.
void draw_string(int x, int y, const std::string& text, Colour colour, int font);
// The default font: a plain font whose size the HUD switches between 15 and 20.
void set_default_font_size(int size);
int default_font_size();
int default_string_width(const std::string& text);
void draw_default_string(int x, int y, const std::string& text, Colour colour);

// ---- layout log: what a frame drew where, for tests and tools that check a screen ----
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};
struct DrawnText {
    std::string text;
    int size = 0;
    Box cell; // from the drawing position: the string's width by the font size
    Box ink;  // the pixels the glyphs (and an edge) actually cover
};
struct DrawnImage {
    Box box;
    int texts_before = 0; // texts drawn earlier in the frame: it covers those
};
struct DrawnLayout {
    std::vector<DrawnText> texts;
    std::vector<DrawnImage> images; // plain draw_image calls
};
// While on, every frame's texts and plain images are logged; clear_screen starts a new log.
void record_layout(bool on);
const DrawnLayout& drawn_layout();

// A font handle that deletes its font when it goes away.
class Font {
  public:
    Font() = default;
    explicit Font(int handle) : handle_(handle) {}
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    Font(Font&& other) noexcept : handle_(other.handle_) { other.handle_ = INVALID; }
    Font& operator=(Font&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = other.handle_;
            other.handle_ = INVALID;
        }
        return *this;
    }
    ~Font() { reset(); }
    int get() const { return handle_; }
    bool valid() const { return handle_ != INVALID; }
    void reset() {
        if (handle_ != INVALID) delete_font(handle_);
        handle_ = INVALID;
    }

  private:
    int handle_ = INVALID;
};

// ---- sound ----
// Effects are decoded in full; up to three copies of one effect sound at once.
int load_sound(const std::string& path);
// Music is streamed; only one track plays at a time.
int load_music(const std::string& path);
// Length in milliseconds of a loaded effect or track; 0 when unknown.
int sound_length_ms(int handle);
void play_sound(int handle);
void play_music(int handle);
void stop_sound(int handle);
// Loudness of the music and of the effects, 0 (silent) to 100 (full); heard at once.
struct Volumes {
    int music = 100;
    int effects = 100;
    bool operator==(const Volumes&) const = default;
};
void set_volumes(const Volumes& volumes);
Volumes volumes();

// ---- input ----
// Keys and pad buttons pressed since the last process_messages count as down until the next
// one, even when they were let go again before the game looked: a tap shorter than a frame
// is seen for one frame. A held key reads down as usual.
// The whole keyboard in DirectInput scan codes (index 1 = Escape, 44 = Z, 200 = up ...).
// Returns 0 on success.
int read_keyboard(std::array<std::uint8_t, 256>& keys);
// Joypad state word of pad 1-4: bit 0 down, 1 left, 2 right, 3 up, bits 4.. buttons 1...
int joypad_state(int pad);
// Scripted input (tests, the simulator): replaces the devices of a window while scripting is
// on. Off screen the script is always read, together with what the test hooks below send.
void script_enable(bool on);
void script_set_key(int scan_code, bool down);
void script_set_pad(int pad, int state);
void script_clear();
// Text typed as a script would (the simulator's text lines): seen by the next frame.
void script_type_text(const std::string& text);
// What was typed in this frame, in UTF-8 as the keyboard layout makes it, with '\b' for
// Backspace and '\n' for Enter; empty when nothing was.
const std::string& typed_text();
// Test hooks that act as the devices would: a key event into the window's event queue, and a
// press of pad button bit (the state word's bit mask) on pad 1-4.
void test_push_key_event(int scan_code, bool down);
void test_press_pad_bits(int pad, int bits);

} // namespace kit
