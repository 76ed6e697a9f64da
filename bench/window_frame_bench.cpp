// What one frame of the window costs at the sizes of common screens in full screen, 1366x768 and
// 1920x1080, beside three whole scales: the picture scaled sharp to the size it is shown at, the
// first time and when all of it changed, and the whole frame presented by the window backend on
// SDL's dummy video driver (its software renderer), one cell or every cell changed.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <memory>

#include "busy_screen.h"
#include "platform/console/headless_console.h"
#include "platform/pixel/pixel_renderer.h"
#include "platform/pixel/sharp_scale.h"
#include "platform/window/window_console.h"
#include "platform/window/window_scale.h"

namespace {

using namespace kalendici;

using bench::draw_busy_screen;
using bench::system_font;

// The busy screen, and the same with every cell's character moved on by one.
const platform::RgbaImage& busy_picture(bool moved_on = false) {
    static const std::array<platform::RgbaImage, 2> pictures = [] {
        std::array<platform::RgbaImage, 2> drawn;
        for (std::size_t moved = 0; moved < drawn.size(); ++moved) {
            platform::HeadlessConsole console;
            draw_busy_screen(console, static_cast<int>(moved));
            drawn[moved] = platform::render_screen(console.screen(), *system_font());
        }
        return drawn;
    }();
    return pictures[moved_on ? 1 : 0];
}

// The screen sizes measured: two common full screens and three windows at whole scales.
void screen_sizes(benchmark::internal::Benchmark* bench) {
    bench->Args({1366, 768})->Args({1920, 1080})->Args({720, 400})->Args({1440, 800})->Args({2160, 1200});
}

platform::PicturePlace measured_place(const benchmark::State& state) {
    return platform::picture_place(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

// A window's first frame at that size: everything scaled, into memory not yet used.
void first_scale(benchmark::State& state) {
    const platform::PicturePlace place = measured_place(state);
    for (auto _ : state) benchmark::DoNotOptimize(platform::sharp_scale(busy_picture(), place.width, place.height));
    state.counters["width"] = place.width;
    state.counters["height"] = place.height;
}
BENCHMARK(first_scale)->Apply(screen_sizes)->Unit(benchmark::kMillisecond);

// A frame in which every row changed, as when a screen replaces another.
void whole_change_scale(benchmark::State& state) {
    const platform::PicturePlace place = measured_place(state);
    platform::SharpScaler scaler;
    bool moved_on = false;
    for (auto _ : state) {
        moved_on = !moved_on;
        benchmark::DoNotOptimize(scaler.scale(busy_picture(moved_on), place.width, place.height));
    }
}
BENCHMARK(whole_change_scale)->Apply(screen_sizes)->Unit(benchmark::kMillisecond);

// The window's whole frame, presented: one cell changed (a key moving the list's highlight
// changes two rows), or every cell.
void window_frame(benchmark::State& state, bool every_cell) {
    // The window may be as large as the measured screen.
    setenv("SDL_DISPLAY_USABLE_BOUNDS", "0,0,2400,1400", 1);
    platform::WindowConsole console(system_font(), "dummy", [](std::string_view) {});
    draw_busy_screen(console, 0);
    console.present();
    SDL_SetWindowSize(SDL_GetWindowFromID(console.window_id()), static_cast<int>(state.range(0)),
                      static_cast<int>(state.range(1)));
    console.present();
    int moved = 0;
    for (auto _ : state) {
        ++moved;
        if (every_cell)
            draw_busy_screen(console, moved);
        else
            console.screen().put(12, 40, static_cast<std::uint8_t>(moved), 0x4F);
        console.present();
    }
}
BENCHMARK_CAPTURE(window_frame, one_cell, false)->Apply(screen_sizes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(window_frame, every_cell, true)->Apply(screen_sizes)->Unit(benchmark::kMillisecond);

}  // namespace
