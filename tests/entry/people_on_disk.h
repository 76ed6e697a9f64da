// The people of the table file on disk as Debian's dBASE reader (python3-dbfread) reads them: an
// independent check of what the program wrote.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "birthdays/birthday_table.h"
#include "support/peer_programs.h"

namespace kalendici::entry {

// A person as the tests write and read them: the name as stored, trailing blanks left off, and
// the birth date as "YYYY-MM-DD" ("" for the empty date).
struct Person {
    std::string name;
    std::string date;
    bool operator==(const Person&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Person& person) {
    return out << '"' << person.name << "\" " << (person.date.empty() ? "(no date)" : person.date);
}

// The records of the file on disk as Debian's dBASE reader reads them, in record order; the
// names come as UTF-8, whatever locale the test was started in.
inline std::vector<Person> people_on_disk() {
    const testing::CommandResult result =
        testing::run_command("env LC_ALL=C.UTF-8 " + testing::system_python() +
                             " -c 'import dbfread\n"
                             "for r in dbfread.DBF(\"" +
                             std::string(birthdays::kTableFileName) +
                             "\", encoding=\"cp437\"):\n"
                             "    print(r[\"IME\"] + \"|\" + (r[\"DATUM\"].isoformat() if r[\"DATUM\"] else \"\"))'");
    EXPECT_EQ(result.status, 0) << result.output;
    std::vector<Person> people;
    std::size_t start = 0;
    for (std::size_t end; (end = result.output.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = result.output.substr(start, end - start);
        const std::size_t bar = line.rfind('|');
        people.push_back({line.substr(0, bar), line.substr(bar + 1)});
    }
    return people;
}

}  // namespace kalendici::entry
