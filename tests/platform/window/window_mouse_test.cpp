// The window's mouse, as SDL events pushed into its queue on the dummy video driver: a press of
// the left button is a mouse event at the cell under it, wherever the picture lies and however
// large it is, and the wheel's notches are events of their own; the screen's click map then
// gives the keys.
#include <gtest/gtest.h>

#include <vector>

#include "platform/console/click_map.h"
#include "platform/window/window_fixture.h"
#include "platform/window/window_scale.h"
#include "support/scoped_environment.h"

namespace kalendici::platform {
namespace {

void push_button(const WindowConsole& console, int x, int y, Uint8 button = SDL_BUTTON_LEFT, bool pressed = true) {
    SDL_Event event{};
    event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = console.window_id();
    event.button.button = button;
    event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void push_wheel(const WindowConsole& console, int notches, bool flipped = false) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = console.window_id();
    event.wheel.y = notches;
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
}

std::vector<int> keys_now(WindowConsole& console) {
    std::vector<int> keys;
    for (int key_code; (key_code = console.wait_key()) != key::kNone;) keys.push_back(key_code);
    return keys;
}

// Every cell of the screen stands for a key of its own, made of its row and column.
int cell_key(int row, int column) { return 1000 + row * 100 + column; }

ClickTargets every_cell_a_key() {
    ClickTargets targets;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            targets.regions.push_back({row, column, column, {cell_key(row, column)}});
    targets.elsewhere = {key::kUnlisted};
    targets.wheel_up = {key::kUp};
    targets.wheel_down = {key::kDown, key::kDown};
    return targets;
}

struct Scale {
    const char* name;
    WindowSize window;
};

class WindowMouseTest : public ::testing::TestWithParam<Scale> {
protected:
    void SetUp() override {
        // The window may grow as large as the displays: the dummy driver's is 1024x768.
        const testing::ScopedVariable usable("SDL_DISPLAY_USABLE_BOUNDS", "0,0,2000,1200");
        console_ = testing::dummy_window_console();
        if (!console_) GTEST_SKIP() << "no standard font: install console-setup-linux";
        console_->screen().put(0, 0, 'M', 0x07);
        console_->present();
        SDL_SetWindowSize(SDL_GetWindowFromID(console_->window_id()), GetParam().window.width,
                          GetParam().window.height);
        EXPECT_EQ(console_->peek_key(), key::kNone);
        place_ = picture_place(GetParam().window.width, GetParam().window.height);
    }

    // The window's pixel at a place within a cell: its first pixel at 0, its last at 1.
    static int within_cell(int start, int size, int cells, int cell, double within) {
        const int first = (cell * size + cells - 1) / cells;
        const int last = ((cell + 1) * size + cells - 1) / cells - 1;
        return start + first + static_cast<int>(within * (last - first) + 0.5);
    }
    int x_of(int column, double within) const {
        return within_cell(place_.left, place_.width, kColumns, column, within);
    }
    int y_of(int row, double within) const { return within_cell(place_.top, place_.height, kRows, row, within); }

    std::unique_ptr<WindowConsole> console_;
    PicturePlace place_;
};

TEST_P(WindowMouseTest, APressIsTheCellUnderIt) {
    const ClickArea cells(console_->screen().clicks(), every_cell_a_key());
    struct Spot {
        int row, column;
        double within;
    };
    for (const Spot& spot : {Spot{0, 0, 0.0}, Spot{0, 0, 0.5}, Spot{21, 30, 0.0}, Spot{21, 38, 1.0}, Spot{12, 40, 0.5},
                             Spot{24, 79, 1.0}, Spot{7, 17, 0.2}}) {
        SCOPED_TRACE(::testing::Message() << spot.row << ", " << spot.column << " at " << spot.within);
        push_button(*console_, x_of(spot.column, spot.within), y_of(spot.row, spot.within));
        EXPECT_EQ(keys_now(*console_), std::vector<int>{cell_key(spot.row, spot.column)});
    }
}

TEST_P(WindowMouseTest, ReleasesAndTheOtherButtonsAreNoEvent) {
    const ClickArea cells(console_->screen().clicks(), every_cell_a_key());
    push_button(*console_, x_of(3, 0.5), y_of(3, 0.5), SDL_BUTTON_LEFT, false);
    push_button(*console_, x_of(3, 0.5), y_of(3, 0.5), SDL_BUTTON_RIGHT);
    push_button(*console_, x_of(3, 0.5), y_of(3, 0.5), SDL_BUTTON_MIDDLE);
    EXPECT_EQ(keys_now(*console_), std::vector<int>{});
}

TEST_P(WindowMouseTest, APressBesideThePictureIsBesideTheScreen) {
    const ClickArea cells(console_->screen().clicks(), every_cell_a_key());
    const int right = place_.left + place_.width;
    const int bottom = place_.top + place_.height;
    const int middle_x = place_.left + place_.width / 2;
    const int middle_y = place_.top + place_.height / 2;
    std::vector<std::pair<int, int>> beside;
    if (place_.left > 0) beside.insert(beside.end(), {{place_.left - 1, middle_y}, {0, 0}});
    if (right < GetParam().window.width) beside.push_back({right, middle_y});
    if (place_.top > 0) beside.push_back({middle_x, place_.top - 1});
    if (bottom < GetParam().window.height) beside.push_back({middle_x, bottom});
    for (const auto& [x, y] : beside) {
        SCOPED_TRACE(::testing::Message() << x << ", " << y);
        push_button(*console_, x, y);
        EXPECT_EQ(keys_now(*console_), std::vector<int>{key::kUnlisted});
    }
}

TEST_P(WindowMouseTest, EachNotchOfTheWheelIsAnEvent) {
    const ClickArea cells(console_->screen().clicks(), every_cell_a_key());
    push_wheel(*console_, 1);
    push_wheel(*console_, -2);
    // A desktop that turns the wheel's direction round says so; toward the user is still down.
    push_wheel(*console_, 1, true);
    EXPECT_EQ(keys_now(*console_),
              (std::vector<int>{key::kUp, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown}));
}

// Whole scales, the odd scales of a maximised or full-screen window, and smaller than the image.
INSTANTIATE_TEST_SUITE_P(Scales, WindowMouseTest,
                         ::testing::Values(Scale{"once", {720, 400}}, Scale{"twice", {1440, 800}},
                                           Scale{"twice_with_margins", {1440, 900}}, Scale{"odd_1366x768", {1366, 768}},
                                           Scale{"odd_1500x820", {1500, 820}}, Scale{"odd_1000x500", {1000, 500}},
                                           Scale{"smaller", {500, 300}}),
                         [](const ::testing::TestParamInfo<Scale>& info) { return std::string(info.param.name); });

TEST(WindowPlaces, TheCellUnderAPixelOfThePicture) {
    struct Case {
        PicturePlace place;
        int x, y;
        CellPlace cell;
    };
    const Case cases[] = {
        {{0, 0, 720, 400}, 0, 0, {0, 0}},        {{0, 0, 720, 400}, 8, 15, {0, 0}},
        {{0, 0, 720, 400}, 9, 16, {1, 1}},       {{0, 0, 720, 400}, 719, 399, {24, 79}},
        {{0, 0, 720, 400}, 720, 400, {25, 80}},  {{50, 0, 900, 500}, 49, 0, {0, -1}},
        {{50, 0, 900, 500}, 50, 499, {24, 0}},   {{0, 4, 1366, 759}, 1365, 3, {-1, 79}},
        {{0, 4, 1366, 759}, 683, 383, {12, 40}}, {{0, 0, 0, 0}, 5, 5, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(cell_at(c.place, c.x, c.y), c.cell);
    }
}

}  // namespace
}  // namespace kalendici::platform
