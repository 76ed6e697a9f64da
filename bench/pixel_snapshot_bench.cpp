// What one //PNG:FILE snapshot costs at a key wait, and what finding the font costs at start.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "busy_screen.h"
#include "platform/console/headless_console.h"
#include "platform/pixel/pixel_renderer.h"
#include "platform/pixel/png_writer.h"

namespace {

using namespace kalendici;

using bench::system_font;

// A screen in the program's set-up state, every cell holding a character in one of its colours.
platform::HeadlessConsole& busy_screen() {
    static platform::HeadlessConsole console;
    static const bool drawn = [] {
        bench::draw_busy_screen(console);
        return true;
    }();
    (void)drawn;
    return console;
}

void find_font(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(platform::find_standard_font());
}
BENCHMARK(find_font)->Unit(benchmark::kMillisecond);

void render(benchmark::State& state) {
    const platform::ScreenModel& screen = busy_screen().screen();
    for (auto _ : state) benchmark::DoNotOptimize(platform::render_screen(screen, *system_font()));
}
BENCHMARK(render)->Unit(benchmark::kMillisecond);

void render_and_write(benchmark::State& state) {
    const platform::ScreenModel& screen = busy_screen().screen();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kalendici-bench-screen.png";
    for (auto _ : state) platform::write_png(file, platform::render_screen(screen, *system_font()));
    state.counters["png_bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}
BENCHMARK(render_and_write)->Unit(benchmark::kMillisecond);

}  // namespace
