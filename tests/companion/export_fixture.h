// The people and the runs that the export tests share: a table with the cases a calendar gets
// wrong (29 February, the end of February, the end of the year, the Croatian letters, the
// characters a text value escapes, a name that takes more than one line), and the exported file.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "support/birthday_file.h"
#include "support/program_run.h"

namespace kalendici::companion {

inline testing::ProgramRun run_kalendici(const std::vector<std::string>& arguments) {
    return testing::run_program(KALENDICI_COMPANION, arguments, {"LC_ALL=C.UTF-8"});
}

// The year on the local clock, as the export takes it.
inline int this_year() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts.tm_year + 1900;
}

struct ExportedPerson {
    testing::Person stored;
    std::string name;  // in UTF-8, as the files carry it
    int year = 0, month = 0, day = 0;
};

// Box-drawing characters take three octets in UTF-8: a summary of 36 of them is 120 octets.
inline const std::string kLongStored(36, '\xB0');
inline std::string long_name() {
    std::string name;
    for (int i = 0; i < 36; ++i) name += "\u2591";
    return name;
}

inline std::vector<ExportedPerson> exported_people() {
    return {
        {{"Ana Horvat", testing::born(1980, 12, 26)}, "Ana Horvat", 1980, 12, 26},
        {{"Petar Prijestupni", testing::born(2000, 2, 29)}, "Petar Prijestupni", 2000, 2, 29},
        {{"Iva Babi}", testing::born(1990, 2, 28)}, "Iva Babić", 1990, 2, 28},
        {{"@eljko ^uli}", testing::born(1985, 3, 1)}, "Željko Čulić", 1985, 3, 1},
        {{"Maja Peri}, dr. med.; ured", testing::born(1997, 1, 1)}, "Maja Perić, dr. med.; ured", 1997, 1, 1},
        {{"Ivo Kova~", testing::born(1950, 12, 31)}, "Ivo Kovač", 1950, 12, 31},
        {{kLongStored, testing::born(1960, 7, 15)}, long_name(), 1960, 7, 15},
    };
}

// The table of those people, and one without a birth date, in the current directory.
inline void write_exported_table() {
    std::vector<testing::Person> stored;
    for (const ExportedPerson& person : exported_people()) stored.push_back(person.stored);
    stored.push_back({"Bez Datuma", 0});
    testing::write_birthday_table(stored);
}

}  // namespace kalendici::companion
