// How long a change of the table takes, for tables of 1,000, 100,000 and 1,000,000 people: an
// add (three flushed writes in place) and a delete (the table written anew and renamed over the
// old one), each with the checks that come before and after it. The table is a copy of the made
// one, opened once, so only the changes are timed. Every change is flushed to disk: with TMPDIR
// on a tmpfs (/dev/shm) the figures are the engine's own, on a disk they are mostly the disk's.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "birthdays/birthday_table.h"
#include "made_tables.h"
#include "platform/base/julian_day.h"

namespace {

namespace fs = std::filesystem;
using kalendici::birthdays::BirthdayTable;

// A copy of the made table of `people` in a directory of its own, removed at the end.
class ScratchTable {
public:
    explicit ScratchTable(int people)
        : path_(fs::temp_directory_path() /
                ("kalendici-write-bench-" + std::to_string(::getpid()) + "-" + std::to_string(people))) {
        fs::create_directories(path_);
        fs::copy_file(kalendici::bench::made_table_directory(people) / "Kalendic.dbf", path_ / "Kalendic.dbf",
                      fs::copy_options::overwrite_existing);
    }
    ~ScratchTable() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

const std::int32_t kBorn = kalendici::platform::julian_day(1990, 7, 7);

void BM_Add(benchmark::State& state) {
    const ScratchTable scratch(static_cast<int>(state.range(0)));
    BirthdayTable table = BirthdayTable::open_and_order(scratch.path());
    for (auto _ : state) table.add({"Nova Osoba", kBorn});
}

// An add and then the delete of the one added: the table keeps its size from one to the next.
void BM_AddAndDelete(benchmark::State& state) {
    const ScratchTable scratch(static_cast<int>(state.range(0)));
    BirthdayTable table = BirthdayTable::open_and_order(scratch.path());
    for (auto _ : state) {
        table.add({"Nova Osoba", kBorn});
        table.remove_current();
    }
}

BENCHMARK(BM_Add)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddAndDelete)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
