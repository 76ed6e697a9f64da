// What one //PNG:FILE snapshot costs at a key wait, and what finding the font costs at start.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

#include "platform/console/headless_console.h"
#include "platform/pixel/pixel_renderer.h"
#include "platform/pixel/png_writer.h"
#include "toolkit/colour.h"
#include "toolkit/glyphs.h"

namespace {

using namespace kalendici;

const platform::StandardFont& system_font() {
    static const std::optional<platform::StandardFont> font = platform::find_standard_font();
    if (!font) throw std::runtime_error("no standard 8x16 font: install console-setup-linux");
    return *font;
}

// A screen in the program's set-up state, every cell holding a character in one of its colours.
platform::HeadlessConsole& busy_screen() {
    static platform::HeadlessConsole console;
    static const bool drawn = [] {
        toolkit::SETBLINK(console, false);
        toolkit::AUXFONT(console);
        toolkit::PALETA(console);
        constexpr std::uint8_t kAttributes[] = {0x4F, 0x70, 0x20, 0x60, 0x30, 0x0F};
        for (int row = 0; row < platform::kRows; ++row)
            for (int column = 0; column < platform::kColumns; ++column)
                console.screen().put(row, column, static_cast<std::uint8_t>(0x20 + (row * 80 + column) % 0xE0),
                                     kAttributes[(row + column) % std::size(kAttributes)]);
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
    for (auto _ : state) benchmark::DoNotOptimize(platform::render_screen(screen, system_font()));
}
BENCHMARK(render)->Unit(benchmark::kMillisecond);

void render_and_write(benchmark::State& state) {
    const platform::ScreenModel& screen = busy_screen().screen();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kalendici-bench-screen.png";
    for (auto _ : state) platform::write_png(file, platform::render_screen(screen, system_font()));
    state.counters["png_bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}
BENCHMARK(render_and_write)->Unit(benchmark::kMillisecond);

}  // namespace
