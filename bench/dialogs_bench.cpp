// The entry dialogs as a whole, for tables of 1,000, 1,000,000 and 10,000,000 people: each iteration types
// into one dialog and draws the list again afterwards, as the command loop does. The add and the
// find scan every record (the duplicate test, a search that finds nobody); the delete packs the
// table into a new file, shown beside a plain `cp` of the same file and a `dd` that syncs its copy.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "birthdays/birthday_table.h"
#include "birthdays/dates.h"
#include "entry/browse.h"
#include "entry/dialogs.h"
#include "entry/entry_list.h"
#include "made_tables.h"
#include "platform/console/headless_console.h"
#include "toolkit/colour.h"

namespace {

namespace fs = std::filesystem;
using namespace kalendici;

const fs::path made_table(int people) { return bench::made_table_directory(people) / birthdays::kTableFileName; }

// The entry mode's state over a fresh copy of the table: the table open and ordered, the
// browse over it as UNOS configures it.
class Session {
public:
    explicit Session(int people)
        : directory_(fs::temp_directory_path() /
                     ("kalendici-dialogs-session-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions_))) {
        fs::create_directories(directory_);
        fs::copy_file(made_table(people), directory_ / birthdays::kTableFileName);
        toolkit::SETBLINK(console_, false);
        console_.set_local_time({2026, 4, 15, 3, 10, 0, 0});
        table_.emplace(birthdays::BirthdayTable::open_and_order(directory_));
        browse_.emplace(console_, *table_, entry::kListTop, entry::kListLeft, entry::kListBottom, entry::kListRight);
        entry::set_up_list(*browse_, *table_);
        state_.emplace(entry::EntryState{console_, *table_, *browse_, 1});
        redraw();
    }
    ~Session() {
        state_.reset();
        browse_.reset();
        table_.reset();
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }

    // Types the keys, then runs the dialog and the redraw of the list after it.
    template <typename Dialog>
    void run(const std::string& keys, Dialog dialog) {
        console_.type_text(keys);
        dialog(*state_);
        redraw();
    }

    birthdays::BirthdayTable& table() { return *table_; }
    fs::path file() const { return directory_ / birthdays::kTableFileName; }

private:
    void redraw() {
        while (!browse_->STABILIZE()) {
        }
    }

    static inline int sessions_ = 0;
    fs::path directory_;
    platform::HeadlessConsole console_;
    std::optional<birthdays::BirthdayTable> table_;
    std::optional<entry::Browse> browse_;
    std::optional<entry::EntryState> state_;
};

// The memory the process holds now, in megabytes (the mapped table counts as it is touched).
double resident_megabytes() {
    std::ifstream status("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    status >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Beside the time, the memory before the first add and after the last: the table is not copied.
void BM_AddDialog(benchmark::State& state) {
    Session session(static_cast<int>(state.range(0)));
    const double before = resident_megabytes();
    long added = 0;
    for (auto _ : state) session.run("Novi Clan " + std::to_string(++added) + "\r150310", entry::DOD);
    state.counters["people"] = static_cast<double>(session.table().size());
    state.counters["MB_before"] = before;
    state.counters["MB_after"] = resident_megabytes();
}

void BM_FindDialogNotFound(benchmark::State& state) {
    Session session(static_cast<int>(state.range(0)));
    for (auto _ : state) session.run("Nitko Nikakav\r", entry::POTRAGA);
}

// The highlighted person is deleted; one more is added, untimed, to keep the table's size.
void BM_DeleteDialog(benchmark::State& state) {
    Session session(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        session.run("d", entry::BRISANJE);
        state.PauseTiming();
        session.table().add({"Zamjena", birthdays::CTOD("01.07.1990", birthdays::DateFormat::day_month_year)});
        state.ResumeTiming();
    }
    state.counters["people"] = static_cast<double>(session.table().size());
}

// What copying the table file costs with the system's own tool, for scale beside the delete.
void BM_CpOfTheTableFile(benchmark::State& state) {
    Session session(static_cast<int>(state.range(0)));
    const std::string command = "cp " + session.file().string() + " " + session.file().string() + ".copy";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("cp failed");
}

// Copying the table file and syncing the copy to disk, the floor of a pack.
void BM_DdSyncedCopyOfTheTableFile(benchmark::State& state) {
    Session session(static_cast<int>(state.range(0)));
    const std::string command =
        "dd if=" + session.file().string() + " of=" + session.file().string() + ".copy bs=1M conv=fsync status=none";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("dd failed");
}

BENCHMARK(BM_AddDialog)->Arg(1'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindDialogNotFound)->Arg(1'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteDialog)->Arg(1'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CpOfTheTableFile)->Arg(1'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DdSyncedCopyOfTheTableFile)->Arg(1'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
