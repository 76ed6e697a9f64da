// Birthday tables for the benchmarks, one directory per size holding Kalendic.dbf. A table of
// 10,000,000 people takes the table script a minute to write: where KALENDICI_BENCH_TABLES
// names a directory that holds PEOPLE/Kalendic.dbf, that one is used; otherwise the script
// writes it once into a temporary directory, removed at the end of the run.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#ifndef KALENDICI_SOURCE_DIR
#error "the benchmark needs KALENDICI_SOURCE_DIR to find the table script"
#endif

namespace kalendici::bench {

inline const std::filesystem::path& made_table_directory(int people) {
    namespace fs = std::filesystem;
    struct Made {
        std::map<int, fs::path> directories;
        std::map<int, fs::path> temporary;
        ~Made() {
            std::error_code ignored;
            for (const auto& [count, directory] : temporary) fs::remove_all(directory, ignored);
        }
    };
    static Made made;
    const auto found = made.directories.find(people);
    if (found != made.directories.end()) return found->second;
    if (const char* given = std::getenv("KALENDICI_BENCH_TABLES")) {
        const fs::path directory = fs::path(given) / std::to_string(people);
        if (fs::exists(directory / "Kalendic.dbf")) return made.directories.emplace(people, directory).first->second;
    }
    const fs::path directory = fs::temp_directory_path() /
                               ("kalendici-bench-tables-" + std::to_string(::getpid()) + "-" + std::to_string(people));
    const std::string command = "python3 " KALENDICI_SOURCE_DIR "/bench/make_birthday_table.py " +
                                std::to_string(people) + " " + directory.string();
    if (std::system(command.c_str()) != 0) throw std::runtime_error("could not make the table: " + command);
    made.temporary.emplace(people, directory);
    return made.directories.emplace(people, directory).first->second;
}

}  // namespace kalendici::bench
