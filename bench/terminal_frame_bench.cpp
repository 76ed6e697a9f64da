// Bytes the terminal backend writes per frame, and the time to work them out, for the real
// screens: the first reminder frame, the first entry frame, one Down in the entry list, and
// one row of the list written anew. The screens are drawn by the program itself on the
// headless console, over a table of 1,000 people; each depth is measured.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/kalendic.h"
#include "platform/console/headless_console.h"
#include "platform/console/input_closed.h"
#include "platform/terminal/terminal_renderer.h"

namespace {

namespace fs = std::filesystem;
using namespace kalendici;
using platform::ColourDepth;
using platform::ScreenModel;
using platform::TerminalRenderer;

// The screens as the program leaves them at its key waits.
struct Screens {
    ScreenModel reminder;
    ScreenModel entry;
    ScreenModel entry_after_down;
};

// Runs the program once on a headless console and returns a copy of the screen from each key wait,
// in order. The idle handler supplies one key per call, so every key gets a wait, and so a screen,
// of its own. `keys` is taken by value because the handler uses it up.
std::vector<ScreenModel> screens_at_waits(const std::vector<std::string>& arguments, std::vector<int> keys) {
    platform::HeadlessConsole console;
    // A fixed clock keeps the screens, and so the byte counts, from changing with the day of the
    // run.
    console.set_local_time({2026, 4, 15, 3, 10, 0, 0});
    std::vector<ScreenModel> screens;
    console.add_wait_observer([&](const ScreenModel& screen) { screens.push_back(screen); });
    console.on_idle([&](platform::HeadlessConsole& idle) {
        // With no keys left the handler answers false; the run may then end in InputClosed, which
        // is caught below as a normal end, keeping the screens gathered so far.
        if (keys.empty()) return false;
        idle.type_keys({keys.front()});
        keys.erase(keys.begin());
        return true;
    });
    try {
        app::KALENDIC(console, arguments, true);
    } catch (const platform::InputClosed&) {
    }
    return screens;
}

// The table is made and the screens drawn on the first call only. The benchmarks call this before
// their timing loops, so that work is not in the figures. If the set-up throws, the static stays
// uninitialised and the next call tries again.
const Screens& screens() {
    static const Screens drawn = [] {
        const fs::path directory = fs::temp_directory_path() / ("kalendici-frame-bench-" + std::to_string(::getpid()));
        const std::string command =
            "python3 " KALENDICI_SOURCE_DIR "/bench/make_birthday_table.py 1000 " + directory.string();
        if (std::system(command.c_str()) != 0) throw std::runtime_error("could not make the table: " + command);
        const fs::path previous = fs::current_path();
        // KALENDIC is handed no directory for the table, so it is run from inside the one just
        // made; the old directory is restored before this one is removed.
        fs::current_path(directory);
        const std::vector<ScreenModel> reminder = screens_at_waits({}, {});
        // Two waits matter here: the first gives entry[0], Down leads to the second, entry[1], and
        // Escape then answers that one.
        const std::vector<ScreenModel> entry = screens_at_waits({"/U"}, {platform::key::kDown, platform::key::kEscape});
        fs::current_path(previous);
        fs::remove_all(directory);
        // Checked before front() and entry[1], which would be undefined on vectors that are too
        // short.
        if (reminder.empty() || entry.size() < 2) throw std::runtime_error("the screens did not wait for keys");
        return Screens{reminder.front(), entry[0], entry[1]};
    }();
    return drawn;
}

// Indexed by the benchmark argument: the order must match the labels in report_bytes, and the
// length the DenseRange(0, 2) of the registrations.
constexpr ColourDepth kDepths[] = {ColourDepth::direct, ColourDepth::indexed256, ColourDepth::ansi16};

ColourDepth depth_of(const benchmark::State& state) { return kDepths[state.range(0)]; }

void report_bytes(benchmark::State& state, std::size_t bytes) {
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetLabel(state.range(0) == 0 ? "24-bit" : state.range(0) == 1 ? "256 colours" : "16 colours");
}

void full_frame(benchmark::State& state, const ScreenModel& screen) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new renderer for each iteration has no earlier frame to build on, so every pass
        // measures a first frame.
        TerminalRenderer renderer(depth_of(state));
        const std::string frame = renderer.render(screen, {});
        bytes = frame.size();
        benchmark::DoNotOptimize(frame.data());
    }
    report_bytes(state, bytes);
}

// The frame that follows `before` on the same terminal.
void next_frame(benchmark::State& state, const ScreenModel& before, const ScreenModel& after) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        TerminalRenderer renderer(depth_of(state));
        // Brings the new renderer to the starting screen. This render lies inside the timed loop,
        // so the time covers both frames, while the byte count is that of the second alone.
        benchmark::DoNotOptimize(renderer.render(before, {}).data());
        const std::string frame = renderer.render(after, {});
        bytes = frame.size();
        benchmark::DoNotOptimize(frame.data());
    }
    report_bytes(state, bytes);
}

void BM_FirstReminderFrame(benchmark::State& state) { full_frame(state, screens().reminder); }
void BM_FirstEntryFrame(benchmark::State& state) { full_frame(state, screens().entry); }
void BM_OneDownInTheList(benchmark::State& state) { next_frame(state, screens().entry, screens().entry_after_down); }
void BM_OneListRowWrittenAnew(benchmark::State& state) {
    // A copy, since the screens are shared by all the benchmarks.
    ScreenModel changed = screens().entry;
    changed.write(10, 20, "Novo Ime Prezime                    15.03.10", 0x70);
    next_frame(state, screens().entry, changed);
}

BENCHMARK(BM_FirstReminderFrame)->DenseRange(0, 2);
BENCHMARK(BM_FirstEntryFrame)->DenseRange(0, 2);
BENCHMARK(BM_OneDownInTheList)->DenseRange(0, 2);
BENCHMARK(BM_OneListRowWrittenAnew)->DenseRange(0, 2);

}  // namespace
