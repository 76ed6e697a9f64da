// Corpora of table files that the scripts of tests/platform/table make (damaged files, the
// quirks of other programs), and a copy of one of them put in place for a run.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/peer_programs.h"

namespace kalendici::testing {

// Runs the script (its path in the source tree) to make its tables in `directory`; answers the
// lines of the manifest it writes there, each split at its tabs.
inline std::vector<std::vector<std::string>> make_table_corpus(const std::string& script,
                                                               const std::filesystem::path& directory,
                                                               const std::string& manifest) {
    const CommandResult made =
        run_command(system_python() + " " KALENDICI_SOURCE_DIR "/" + script + " " + directory.string());
    EXPECT_EQ(made.status, 0) << made.output;
    std::vector<std::vector<std::string>> lines;
    std::ifstream in(directory / manifest, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        lines.push_back(std::move(fields));
    }
    return lines;
}

// Copies the corpus's table NAME.dbf to runs/NAME/Kalendic.dbf, a directory of its own, and
// answers the directory.
inline std::filesystem::path place_corpus_table(const std::filesystem::path& corpus, const std::string& name) {
    const std::filesystem::path place = std::filesystem::path("runs") / name;
    std::filesystem::create_directories(place);
    std::filesystem::copy_file(corpus / (name + ".dbf"), place / "Kalendic.dbf");
    return place;
}

}  // namespace kalendici::testing
