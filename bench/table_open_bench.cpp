// How long the program takes to open its table and build the birthday order, for tables of
// 1,000, 100,000 and 1,000,000 people (the last one 45 MB). The files are made once per size
// and are read from the page cache, as they are at a login.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "birthdays/birthday_table.h"
#include "platform/base/julian_day.h"

namespace {

namespace fs = std::filesystem;
using kalendici::birthdays::BirthdayTable;
using kalendici::platform::DbfTable;
using kalendici::platform::FieldSpec;

// A directory holding Kalendic.dbf with `people` records: the header made by the engine, the
// records written in one go (appending a million people one by one, each flushed to disk,
// would time the disk instead).
class TableDirectory {
public:
    explicit TableDirectory(int people)
        : path_(fs::temp_directory_path() /
                ("kalendici-bench-" + std::to_string(::getpid()) + "-" + std::to_string(people))) {
        fs::create_directories(path_);
        const fs::path file = path_ / "Kalendic.dbf";
        const std::array<FieldSpec, 2> fields = {{{"IME", 'C', 36, 0}, {"DATUM", 'D', 8, 0}}};
        DbfTable::create(file, fields);
        const auto header_length = static_cast<std::streamoff>(fs::file_size(file) - 1);
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(4);
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>(static_cast<unsigned>(people) >> (8 * i)));
        out.seekp(header_length);
        std::mt19937 random(people);
        std::uniform_int_distribution<std::int32_t> day(kalendici::platform::julian_day(1920, 1, 1),
                                                        kalendici::platform::julian_day(2020, 12, 31));
        std::string records;
        for (int p = 0; p < people; ++p) {
            char record[46];
            const std::int32_t born = p % 100 == 0 ? 0 : day(random);
            char date[9] = "        ";
            if (born != 0) {
                const auto c = kalendici::platform::civil_date(born);
                std::snprintf(date, sizeof date, "%04d%02d%02d", c.year, c.month, c.day);
            }
            std::snprintf(record, sizeof record, " %-36s%s", ("Osoba " + std::to_string(p)).c_str(), date);
            records.append(record, 45);
        }
        records.push_back('\x1A');
        out.write(records.data(), static_cast<std::streamsize>(records.size()));
    }
    ~TableDirectory() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

const fs::path& table_directory(int people) {
    static std::map<int, TableDirectory> made;
    return made.try_emplace(people, people).first->second.path();
}

void BM_OpenAndOrder(benchmark::State& state) {
    const int people = static_cast<int>(state.range(0));
    const fs::path& directory = table_directory(people);
    for (auto _ : state) {
        BirthdayTable table = BirthdayTable::open_and_order(directory);
        benchmark::DoNotOptimize(table.size());
    }
    state.SetItemsProcessed(state.iterations() * people);
    state.SetBytesProcessed(state.iterations() * people * 45);
}

// The open alone (lock, checks, one read of the records), without the order.
void BM_OpenOnly(benchmark::State& state) {
    const int people = static_cast<int>(state.range(0));
    const fs::path& directory = table_directory(people);
    for (auto _ : state) {
        DbfTable table = DbfTable::open(directory / "Kalendic.dbf");
        benchmark::DoNotOptimize(table.record_count());
    }
    state.SetItemsProcessed(state.iterations() * people);
}

BENCHMARK(BM_OpenAndOrder)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOnly)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
