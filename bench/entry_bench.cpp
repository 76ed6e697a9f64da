// The entry list on tables of 1,000, 1,000,000 and 10,000,000 people: the time from the start of UNOS to
// the first complete list, and for End, PgUp and 100 x Down the time until the list is stable
// again with the bytes a 24-bit terminal is sent for the frames that follow. Every move reaches
// its records by their place in the order, so the figures should not grow with the table.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "birthdays/birthday_table.h"
#include "entry/browse.h"
#include "entry/entry_list.h"
#include "entry/entry_mode.h"
#include "made_tables.h"
#include "platform/console/headless_console.h"
#include "platform/terminal/terminal_renderer.h"
#include "toolkit/colour.h"

namespace {

namespace fs = std::filesystem;
using namespace kalendici;
using Clock = std::chrono::steady_clock;

const fs::path& table_directory(int people) { return bench::made_table_directory(people); }

// The time from the start of UNOS (set-up, open, order, window) to its first wait for a key,
// when the list is complete.
void BM_FirstCompleteList(benchmark::State& state) {
    const fs::path previous = fs::current_path();
    fs::current_path(table_directory(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        platform::HeadlessConsole console;
        Clock::time_point listed;
        console.on_idle([&](platform::HeadlessConsole& idle) {
            listed = Clock::now();
            idle.type_keys({platform::key::kEscape});
            return true;
        });
        const Clock::time_point start = Clock::now();
        entry::UNOS(console);
        state.SetIterationTime(std::chrono::duration<double>(listed - start).count());
    }
    fs::current_path(previous);
}

// The list over the table as UNOS sets it up, drawn, with a terminal that shows it.
class ShownList {
public:
    explicit ShownList(int people) : table_(birthdays::BirthdayTable::open_and_order(table_directory(people))) {
        toolkit::SETBLINK(console_, false);
        TB_.emplace(console_, table_, entry::kListTop, entry::kListLeft, entry::kListBottom, entry::kListRight);
        entry::set_up_list(*TB_, table_);
        stabilize();
    }

    entry::Browse& TB() { return *TB_; }
    void stabilize() {
        while (!TB_->STABILIZE()) {
        }
    }
    // The terminal takes the screen as it is now.
    void show() { terminal_.render(console_.screen(), {}); }
    // A key's worth: the move, the drawing until stable, and the frame the terminal is sent.
    // Answers the time of the move and the drawing.
    Clock::duration key(void (entry::Browse::*move)(), std::size_t& terminal_bytes) {
        const Clock::time_point start = Clock::now();
        ((*TB_).*move)();
        stabilize();
        const Clock::duration spent = Clock::now() - start;
        terminal_bytes += terminal_.render(console_.screen(), {}).size();
        return spent;
    }

private:
    platform::HeadlessConsole console_;
    birthdays::BirthdayTable table_;
    std::optional<entry::Browse> TB_;
    platform::TerminalRenderer terminal_{platform::ColourDepth::direct};
};

// `times` presses of a key after the list was brought to its starting place by `from`.
void keys(benchmark::State& state, void (entry::Browse::*from)(), void (entry::Browse::*move)(), int times) {
    ShownList list(static_cast<int>(state.range(0)));
    std::size_t terminal_bytes = 0;
    for (auto _ : state) {
        (list.TB().*from)();
        list.stabilize();
        list.show();
        terminal_bytes = 0;
        Clock::duration spent{};
        for (int press = 0; press < times; ++press) spent += list.key(move, terminal_bytes);
        state.SetIterationTime(std::chrono::duration<double>(spent).count());
    }
    state.counters["terminal_bytes"] = static_cast<double>(terminal_bytes);
}

void BM_End(benchmark::State& state) { keys(state, &entry::Browse::GOTOP, &entry::Browse::GOBOTTOM, 1); }
void BM_PageUp(benchmark::State& state) { keys(state, &entry::Browse::GOBOTTOM, &entry::Browse::PAGEUP, 1); }
void BM_HundredDowns(benchmark::State& state) { keys(state, &entry::Browse::GOTOP, &entry::Browse::DOWN, 100); }

BENCHMARK(BM_FirstCompleteList)
    ->Arg(1'000)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_End)->Arg(1'000)->Arg(1'000'000)->Arg(10'000'000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageUp)->Arg(1'000)->Arg(1'000'000)->Arg(10'000'000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredDowns)->Arg(1'000)->Arg(1'000'000)->Arg(10'000'000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
