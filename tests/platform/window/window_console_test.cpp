// The window's frames, size and ways out, on SDL's dummy video driver: every frame read back
// from the window is compared, pixel for pixel, with the pixel renderer's image of the model.
#include <gtest/gtest.h>

#include <string>

#include "platform/console/input_closed.h"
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
    constexpr std::uint8_t kAttributes[] = {0x4F, 0x70, 0x20, 0x60, 0x30, 0x0F, 0xE1};
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            console.screen().put(row, column, static_cast<std::uint8_t>(0x20 + (row * 80 + column) % 0xE0),
                                 kAttributes[(row + column) % std::size(kAttributes)]);
}

// How many pixels of `shown` differ from `image` scaled by `scale` with its top-left corner at
// (left, top); every pixel outside it must be black.
int pixels_differing(const RgbaImage& shown, const RgbaImage& image, int scale, int left, int top) {
    int differing = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const int image_x = (x - left) / scale;
            const int image_y = (y - top) / scale;
            const bool inside = x >= left && y >= top && image_x < image.width && image_y < image.height;
            const Rgb8 expected = inside ? image.rgb(image_x, image_y) : Rgb8{0, 0, 0};
            if (!(shown.rgb(x, y) == expected)) ++differing;
        }
    return differing;
}

class WindowConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::system_font()) GTEST_SKIP() << "no standard font: install console-setup-linux";
    }
};

TEST_F(WindowConsoleTest, EveryFrameShowsThePixelRenderersImage) {
    const auto console = testing::dummy_window_console();
    draw_busy_screen(*console);
    console->present();
    ASSERT_NE(console->window_id(), 0u);
    SDL_Window* const window = SDL_GetWindowFromID(console->window_id());
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Kalendici");
    RgbaImage shown = testing::window_pixels(*console);
    ASSERT_EQ(shown.width, kImageWidth);
    ASSERT_EQ(shown.height, kImageHeight);
    EXPECT_EQ(pixels_differing(shown, render_screen(console->screen(), *testing::system_font()), 1, 0, 0), 0);

    // A later frame that changes a few cells, the cursor and a palette entry.
    console->screen().put(12, 40, 0x5E, 0x1E);
    console->screen().put(24, 79, 0xDB, 0x4F);
    console->screen().set_palette_entry(1, {63, 0, 32});
    console->screen().move_cursor(5, 7);
    console->screen().set_cursor_visible(true);
    console->present();
    shown = testing::window_pixels(*console);
    EXPECT_EQ(pixels_differing(shown, render_screen(console->screen(), *testing::system_font()), 1, 0, 0), 0);
}

TEST_F(WindowConsoleTest, ARunThatDrawsNothingOpensNoWindow) {
    const auto console = testing::dummy_window_console();
    console->present();
    EXPECT_EQ(console->wait_key(), key::kNone);
    EXPECT_EQ(console->window_id(), 0u);
}

TEST_F(WindowConsoleTest, TheWindowIsTheLargestWholeScaleThatFitsTheUsableArea) {
    const ScopedVariable usable("SDL_DISPLAY_USABLE_BOUNDS", "0,0,1600,860");
    const auto console = testing::dummy_window_console();
    draw_busy_screen(*console);
    console->present();
    const RgbaImage shown = testing::window_pixels(*console);
    ASSERT_EQ(shown.width, 2 * kImageWidth);
    ASSERT_EQ(shown.height, 2 * kImageHeight);
    EXPECT_EQ(pixels_differing(shown, render_screen(console->screen(), *testing::system_font()), 2, 0, 0), 0);
}

TEST_F(WindowConsoleTest, AResizedWindowShowsTheImageCentredWithBlackAround) {
    const auto console = testing::dummy_window_console();
    draw_busy_screen(*console);
    console->present();
    SDL_SetWindowSize(SDL_GetWindowFromID(console->window_id()), 1000, 500);
    EXPECT_EQ(console->peek_key(), key::kNone);
    const RgbaImage shown = testing::window_pixels(*console);
    ASSERT_EQ(shown.width, 1000);
    ASSERT_EQ(shown.height, 500);
    EXPECT_EQ(pixels_differing(shown, render_screen(console->screen(), *testing::system_font()), 1, 140, 50), 0);
}

TEST_F(WindowConsoleTest, ClosingTheWindowEndsTheInputForGood) {
    for (const Uint32 closing : {Uint32{SDL_QUIT}, Uint32{SDL_WINDOWEVENT}}) {
        SCOPED_TRACE(closing);
        const auto console = testing::dummy_window_console();
        console->screen().put(0, 0, 'A', 0x07);
        console->present();
        SDL_Event event{};
        event.type = closing;
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        event.window.windowID = console->window_id();
        SDL_PushEvent(&event);
        // A wait with a limit ends at once, without a key; a wait for ever ends the run.
        EXPECT_EQ(console->wait_key(12), key::kNone);
        console->pause_ms(60'000);
        console->tone(440, 100);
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
            WindowConsole console(testing::system_font(), drivers, testing::report_nothing);
            ADD_FAILURE() << "the console started";
        } catch (const WindowError& error) {
            EXPECT_NE(std::string(error.what()).find("nema grafičkog zaslona"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace kalendici::platform
