// The window's frames, sizes, full screen and ways out, on SDL's dummy video driver: every frame
// read back from the window is compared, pixel for pixel, with the pixel renderer's image of the
// model, repeated at whole scales and scaled sharp at the others.
#include <gtest/gtest.h>

#include <string>

#include "platform/console/input_closed.h"
#include "platform/pixel/sharp_scale.h"
#include "platform/window/window_error.h"
#include "platform/window/window_fixture.h"
#include "support/scoped_environment.h"
#include "toolkit/colour.h"
#include "toolkit/glyphs.h"

namespace kalendici::platform {
namespace {

using testing::ScopedVariable;

// The program's set-up state (custom glyphs, its palette, bright backgrounds) with every cell
// holding a character in one of its colours.
void draw_busy_screen(Console& console) {
    toolkit::SETBLINK(console, false);
    toolkit::AUXFONT(console);
    toolkit::PALETA(console);
    // In a text-mode attribute bit 7 means either blinking or a bright background. With blinking
    // switched off above, 0xE1 stands for a bright background, so the frame does not depend on a
    // blink phase.
    constexpr std::uint8_t kAttributes[] = {0x4F, 0x70, 0x20, 0x60, 0x30, 0x0F, 0xE1};
    // Character codes run from 0x20 to 0xFF and then start again: the cell at row 2, column 64 is
    // number 224, which is 0xE0, so it holds 0x20 once more. The attribute index grows by one per
    // row and per column, so cells that touch side by side or one above the other differ in
    // colour.
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            console.screen().put(row, column, static_cast<std::uint8_t>(0x20 + (row * 80 + column) % 0xE0),
                                 kAttributes[(row + column) % std::size(kAttributes)]);
}

// How many pixels of `shown` differ from `picture` with its top-left corner at (left, top); every
// pixel outside it must be black.
int pixels_differing(const RgbaImage& shown, const RgbaImage& picture, int left, int top) {
    // The loops run over `shown`, not over `picture`: a part of the picture that lies outside the
    // window is not counted, and an empty `shown` gives 0. A result of 0 therefore proves a match
    // only together with a check of the window's size.
    int differing = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            // All four bounds are tested before `picture` is read, so its rgb() gets only
            // coordinates within it, even where the picture is smaller than the window or starts
            // to the right of x or below y.
            const bool inside = x >= left && y >= top && x - left < picture.width && y - top < picture.height;
            const Rgb8 expected = inside ? picture.rgb(x - left, y - top) : Rgb8{0, 0, 0};
            if (!(shown.rgb(x, y) == expected)) ++differing;
        }
    return differing;
}

// The pixel renderer's image repeated `scale` times each way.
RgbaImage repeated(const RgbaImage& image, int scale) {
    // The pixel list starts empty and is filled by appending four bytes a pixel, so the loops must
    // go row by row, left to right, to match the image's layout.
    RgbaImage large{image.width * scale, image.height * scale, {}};
    for (int y = 0; y < large.height; ++y)
        for (int x = 0; x < large.width; ++x) {
            // Integer division picks the source pixel: at scale 2, x = 0 and x = 1 both read
            // column 0, and x = 1439 reads column 719.
            const Rgb8 colour = image.rgb(x / scale, y / scale);
            large.pixels.insert(large.pixels.end(), {colour.red, colour.green, colour.blue, 0xFF});
        }
    return large;
}

// SDL knows no window with id 0, the id a console reports before it has opened one, so this gives
// a null pointer until a drawn screen has been presented.
SDL_Window* window_of(const WindowConsole& console) { return SDL_GetWindowFromID(console.window_id()); }

class WindowConsoleTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test's body from running. The bodies rely on that: without a font
    // dummy_window_console() returns null, and they use the console without checking it.
    void SetUp() override {
        if (!testing::system_font()) GTEST_SKIP() << "no standard font: install console-setup-linux";
    }
};

TEST_F(WindowConsoleTest, EveryFrameShowsThePixelRenderersImage) {
    const auto console = testing::dummy_window_console();
    draw_busy_screen(*console);
    // The first present() after something is drawn is what opens the window; the id and the pixels
    // can be read only from here on.
    console->present();
    ASSERT_NE(console->window_id(), 0u);
    SDL_Window* const window = SDL_GetWindowFromID(console->window_id());
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Kalendici");
    RgbaImage shown = testing::window_pixels(*console);
    ASSERT_EQ(shown.width, kImageWidth);
    ASSERT_EQ(shown.height, kImageHeight);
    EXPECT_EQ(pixels_differing(shown, render_screen(console->screen(), *testing::system_font()), 0, 0), 0);

    // A later frame that changes a few cells, the cursor and a palette entry.
    console->screen().put(12, 40, 0x5E, 0x1E);
    console->screen().put(24, 79, 0xDB, 0x4F);
    // A palette change recolours cells that were not written again, so a frame that repainted only
    // the changed cells would fail the comparison below.
    console->screen().set_palette_entry(1, {63, 0, 32});
    console->screen().move_cursor(5, 7);
    console->screen().set_cursor_visible(true);
    console->present();
    shown = testing::window_pixels(*console);
    EXPECT_EQ(pixels_differing(shown, render_screen(console->screen(), *testing::system_font()), 0, 0), 0);
}

TEST_F(WindowConsoleTest, ARunThatDrawsNothingOpensNoWindow) {
    const auto console = testing::dummy_window_console();
    console->present();
    // Without an argument wait_key() does not block on an empty queue but returns kNone. The id is
    // read after both calls, so neither presenting nor reading keys may open a window for an
    // untouched screen.
    EXPECT_EQ(console->wait_key(), key::kNone);
    EXPECT_EQ(console->window_id(), 0u);
}

TEST_F(WindowConsoleTest, TheWindowOpensAtTheLargestWholeScaleThatFitsTheUsableArea) {
    struct Case {
        const char* usable;
        WindowSize size;
    };
    // On a desktop smaller than the image, as large as fits there.
    for (const Case& c : {Case{"0,0,1600,860", {1440, 800}}, Case{"0,0,1024,768", {720, 400}},
                          Case{"0,0,3000,1300", {2160, 1200}}, Case{"0,0,640,480", {640, 356}}}) {
        SCOPED_TRACE(c.usable);
        // The bounds are x, y, width and height. They must be in place before the window opens,
        // since its first size is worked out from them: 1600x860 holds 720x400 twice (1440x800)
        // but not three times, while for 3000x1300 the height stops the scale at 3, as four times
        // would need 1600 lines.
        const ScopedVariable usable("SDL_DISPLAY_USABLE_BOUNDS", c.usable);
        const auto console = testing::dummy_window_console();
        draw_busy_screen(*console);
        console->present();
        const RgbaImage shown = testing::window_pixels(*console);
        ASSERT_EQ((WindowSize{shown.width, shown.height}), c.size);
        const RgbaImage image = render_screen(console->screen(), *testing::system_font());
        // A width of 1440 divides by 720, so the expected image is the plain one repeated twice.
        // The 640 wide window leaves a remainder and takes the sharp scale, its height being 640 *
        // 400 / 720 = 355.6, rounded to 356.
        const RgbaImage expected = c.size.width % kImageWidth == 0 ? repeated(image, c.size.width / kImageWidth)
                                                                   : sharp_scale(image, c.size.width, c.size.height);
        EXPECT_EQ(pixels_differing(shown, expected, 0, 0), 0);
    }
}

TEST_F(WindowConsoleTest, AtAnySizeThePictureIsAsLargeAsFitsCentredAndSharp) {
    struct Case {
        WindowSize window;
        PicturePlace place;
    };
    // Whole scales show the image's pixels repeated, exactly; the others its sharp scale.
    const Case cases[] = {
        {{720, 400}, {0, 0, 720, 400}},     {{1440, 800}, {0, 0, 1440, 800}}, {{1500, 800}, {30, 0, 1440, 800}},
        {{1440, 900}, {0, 50, 1440, 800}},  {{1000, 500}, {50, 0, 900, 500}}, {{1366, 768}, {0, 4, 1366, 759}},
        {{1920, 1080}, {0, 6, 1920, 1067}}, {{500, 300}, {0, 11, 500, 278}},  {{360, 200}, {0, 0, 360, 200}},
    };
    // The window may grow as large as the displays: the dummy driver's is 1024x768.
    const ScopedVariable usable("SDL_DISPLAY_USABLE_BOUNDS", "0,0,2000,1200");
    const auto console = testing::dummy_window_console();
    draw_busy_screen(*console);
    console->present();
    // One image serves every case, because resizing the window leaves the console's screen as it
    // was.
    const RgbaImage image = render_screen(console->screen(), *testing::system_font());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.window.width << "x" << c.window.height);
        // The window's new size reaches the console through SDL's events. The peek_key() that
        // follows lets it handle them and paint again, and must come before the pixels are read;
        // the resize itself must not count as a key.
        SDL_SetWindowSize(window_of(*console), c.window.width, c.window.height);
        EXPECT_EQ(console->peek_key(), key::kNone);
        const RgbaImage shown = testing::window_pixels(*console);
        ASSERT_EQ((WindowSize{shown.width, shown.height}), c.window);
        // The place follows from the tighter side: in 1366x768 the width allows 1366 * 400 / 720 =
        // 758.9, rounded to 759 lines, and the 9 left over put the top at 4. Both sides must be
        // the same multiple of the image to count as whole; 360x200 is not, since 360 % 720 is
        // 360.
        const bool whole =
            c.place.width % kImageWidth == 0 && c.place.height == c.place.width / kImageWidth * kImageHeight;
        const RgbaImage expected =
            whole ? repeated(image, c.place.width / kImageWidth) : sharp_scale(image, c.place.width, c.place.height);
        // pixels_differing() takes the picture's extent from the image it is given, so the image
        // must have the listed size for the black margins to be checked in the right place.
        ASSERT_EQ((WindowSize{expected.width, expected.height}), (WindowSize{c.place.width, c.place.height}));
        EXPECT_EQ(pixels_differing(shown, expected, c.place.left, c.place.top), 0);
    }
}

TEST_F(WindowConsoleTest, TheWindowIsNeverSmallerThanHalfTheImage) {
    const auto console = testing::dummy_window_console();
    draw_busy_screen(*console);
    console->present();
    // The request is below the minimum, so the window is expected to stop at half of 720x400, that
    // is 360x200, which the picture then fills without margins.
    SDL_SetWindowSize(window_of(*console), 100, 50);
    EXPECT_EQ(console->peek_key(), key::kNone);
    const RgbaImage shown = testing::window_pixels(*console);
    EXPECT_EQ((WindowSize{shown.width, shown.height}), kSmallestWindow);
    EXPECT_EQ(
        pixels_differing(shown, sharp_scale(render_screen(console->screen(), *testing::system_font()), 360, 200), 0, 0),
        0);
}

// A key press as SDL reports it, pushed into its queue.
void press_key(SDL_Keycode key, Uint16 modifiers, bool repeat = false) {
    // Zeroing the event leaves the fields not set here at 0. SDL_PushEvent copies it into the
    // queue, so the local may go out of scope; no release of the key is pushed.
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    down.key.repeat = repeat ? 1 : 0;
    down.key.keysym.sym = key;
    down.key.keysym.mod = modifiers;
    SDL_PushEvent(&down);
}

TEST_F(WindowConsoleTest, AltEnterAndF11SwitchToFullScreenAndBackAndAreNoKey) {
    struct Switch {
        const char* name;
        SDL_Keycode key;
        Uint16 modifiers;
    };
    for (const Switch& to_full : {Switch{"F11", SDLK_F11, KMOD_NONE}, Switch{"Alt+Enter", SDLK_RETURN, KMOD_LALT}}) {
        // Each of the two ways in is paired with each of the three ways back, on a new console
        // every time, so no pair depends on the state another left behind.
        for (const Switch& back : {Switch{"F11", SDLK_F11, KMOD_NONE}, Switch{"Alt+Enter", SDLK_RETURN, KMOD_LALT},
                                   Switch{"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT}}) {
            SCOPED_TRACE(std::string(to_full.name) + ", then " + back.name);
            const auto console = testing::dummy_window_console();
            draw_busy_screen(*console);
            console->present();
            const RgbaImage image = render_screen(console->screen(), *testing::system_font());

            // The dummy driver's one display is 1024x768: the picture fills its width.
            press_key(to_full.key, to_full.modifiers);
            // Held down, the key switches once.
            press_key(to_full.key, to_full.modifiers, true);
            // This one read handles both queued events. Had the repeat switched as well, the
            // window would be back at its own size and the flag check below would fail.
            EXPECT_EQ(console->wait_key(), key::kNone);
            EXPECT_NE(SDL_GetWindowFlags(window_of(*console)) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
            RgbaImage shown = testing::window_pixels(*console);
            ASSERT_EQ((WindowSize{shown.width, shown.height}), (WindowSize{1024, 768}));
            // The height is 1024 * 400 / 720 = 568.9, rounded to 569, and half of the remaining
            // 199 lines, rounded down, gives the top of 99.
            EXPECT_EQ(pixels_differing(shown, sharp_scale(image, 1024, 569), 0, 99), 0);

            press_key(back.key, back.modifiers);
            EXPECT_EQ(console->wait_key(), key::kNone) << "never Enter";
            // SDL's desktop full-screen flag includes the plain full-screen bit, so a clear bit
            // here rules out both modes.
            EXPECT_EQ(SDL_GetWindowFlags(window_of(*console)) & SDL_WINDOW_FULLSCREEN, 0u);
            shown = testing::window_pixels(*console);
            ASSERT_EQ((WindowSize{shown.width, shown.height}), (WindowSize{kImageWidth, kImageHeight}));
            EXPECT_EQ(pixels_differing(shown, image, 0, 0), 0);
        }
    }
}

TEST_F(WindowConsoleTest, ClosingTheWindowEndsTheInputForGood) {
    for (const Uint32 closing : {Uint32{SDL_QUIT}, Uint32{SDL_WINDOWEVENT}}) {
        SCOPED_TRACE(closing);
        const auto console = testing::dummy_window_console();
        console->screen().put(0, 0, 'A', 0x07);
        console->present();
        SDL_Event event{};
        event.type = closing;
        // These fields matter only to the window event; a quit event has no use for them, so one
        // set-up serves both.
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        event.window.windowID = console->window_id();
        SDL_PushEvent(&event);
        // A wait with a limit ends at once, without a key; a wait for ever ends the run.
        EXPECT_EQ(console->wait_key(12), key::kNone);
        // The wait above has already taken the closing event, so the pause and the tone meet a
        // console that is closed. Neither may throw, and a pause that ignored the closing would
        // hold the test up for a full minute.
        console->pause_ms(60'000);
        console->tone(440, 100);
        // A limit of 0 means to wait for ever, unlike a call without an argument. As no key can
        // come any more, it has to throw instead of blocking.
        EXPECT_THROW(console->wait_key(0), InputClosed);
    }
}

TEST(WindowDisplayTest, OnlyTheDisplaysTheEnvironmentNamesAreAskedFor) {
    struct Case {
        const char* x11_display;
        const char* wayland_display;
        std::string drivers;
    };
    for (const Case& c : {Case{nullptr, nullptr, ""}, Case{":0", nullptr, "x11"}, Case{"", "wayland-0", "wayland"},
                          Case{":1", "wayland-1", "x11,wayland"}}) {
        // Both variables are set in every case, so the desktop the tests run on cannot affect the
        // result. An empty DISPLAY counts as none: the third case expects Wayland alone. With both
        // named, X11 comes first.
        const ScopedVariable x11("DISPLAY", c.x11_display);
        const ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland_display);
        EXPECT_EQ(desktop_video_drivers(), c.drivers);
    }
}

TEST(WindowDisplayTest, WithoutAUsableDisplayTheWindowConsoleRefusesToStart) {
    if (!testing::system_font()) GTEST_SKIP() << "no standard font: install console-setup-linux";
    // An X display nobody serves, and no display at all.
    const ScopedVariable display("DISPLAY", ":97");
    for (const std::string drivers : {"x11", ""}) {
        SCOPED_TRACE(drivers);
        try {
            // The refusal must come from the constructor itself; the failure after it is reached
            // only if no exception was thrown.
            WindowConsole console(testing::system_font(), drivers, testing::report_nothing);
            ADD_FAILURE() << "the console started";
        } catch (const WindowError& error) {
            EXPECT_NE(std::string(error.what()).find("nema grafičkog zaslona"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace kalendici::platform
