// The people of the birthday table in the current directory as we read them and as the four
// independent dBASE readers do (python3-dbfread, python3-dbf, GDAL's ogrinfo, shapelib's
// dbfdump, through tests/birthdays/peer_tables.py): lines NAME|YYYY-MM-DD in record order, those
// marked deleted left out.
#pragma once

#include <array>
#include <cstdio>
#include <string>

#include "birthdays/birthday_table.h"
#include "platform/base/julian_day.h"
#include "support/peer_programs.h"

namespace kalendici::testing {

inline std::string our_view() {
    birthdays::BirthdayTable table = birthdays::BirthdayTable::open();
    std::string lines;
    for (table.go_first(); !table.at_end(); table.skip()) {
        const birthdays::Person person = table.current();
        lines.append(person.name).append("|");
        if (person.birth_date != 0) {
            const platform::CivilDate born = platform::civil_date(person.birth_date);
            char text[16];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", born.year, born.month, born.day);
            lines.append(text);
        }
        lines.append("\n");
    }
    return lines;
}

inline constexpr std::array<const char*, 4> kPeerReaders = {"dbfread", "dbf", "gdal", "shapelib"};

// What each peer reader lists, all four run at once; a reader that fails gives its message.
inline std::array<std::string, kPeerReaders.size()> peer_views() {
    std::array<FILE*, kPeerReaders.size()> pipes{};
    for (std::size_t i = 0; i < kPeerReaders.size(); ++i) {
        const std::string command = system_python() + " " KALENDICI_SOURCE_DIR "/tests/birthdays/peer_tables.py read " +
                                    kPeerReaders[i] + " Kalendic.dbf 2>&1";
        pipes[i] = ::popen(command.c_str(), "r");
    }
    std::array<std::string, kPeerReaders.size()> views;
    for (std::size_t i = 0; i < kPeerReaders.size(); ++i) {
        if (pipes[i] == nullptr) continue;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipes[i])) > 0;) views[i].append(buffer, n);
        if (::pclose(pipes[i]) != 0) views[i].append("(the reader failed)");
    }
    return views;
}

inline bool peer_readers_installed() {
    return python_has("dbfread") && python_has("dbf") && run_command("ogrinfo --version").status == 0 &&
           run_command("command -v dbfdump").status == 0;
}

}  // namespace kalendici::testing
