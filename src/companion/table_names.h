// The names of a birthday table, to find in one step whether an imported name is in it by the
// add dialog's comparison (CROUPPER of both, trimmed): a table of a million people is looked
// up a hundred thousand times by an import. The index holds record numbers and hashes only, a
// few bytes a different name; the names stay in the table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "birthdays/birthday_table.h"

namespace kalendici::companion {

// The hash of CROUPPER(text): the same for every text that CROUPPER makes the same.
std::uint64_t croupper_hash(std::string_view text);

// The names an import has taken so far (upper-cased, as CROUPPER gives them), each with where
// it was first seen: one string of them all and an index of a few bytes a name.
class NamesSeen {
public:
    struct Where {
        std::size_t file = 0;
        std::uint64_t line = 0;
    };
    // Takes the name, seen at `where`; when it was taken before, answers where instead.
    std::optional<Where> add(std::string_view upper, Where where);

private:
    struct Entry {
        std::size_t offset;
        std::size_t length;
        std::uint64_t hash;
        Where where;
    };
    struct Slot {
        std::uint32_t entry = 0;  // 1 + the entry's index; 0: empty
        std::uint32_t hash = 0;
    };
    void grow();

    std::string names_;
    std::vector<Entry> entries_;
    std::vector<Slot> slots_;
};

class TableNames {
public:
    explicit TableNames(const birthdays::BirthdayTable& table);

    // The first person in the order of the file whose name equals `upper` (a name already
    // trimmed and upper-cased, as CROUPPER gives it).
    std::optional<birthdays::BirthdayTable::Place> find(std::string_view upper) const;

private:
    struct Slot {
        std::uint32_t record = 0;  // 0: empty
        std::uint32_t hash = 0;    // the hash's upper half, to pass most other names by
    };
    // Twice the slots, each name placed anew: the slots grow with the different names, so that
    // a table of many people of few names is looked up in a few cache lines.
    void grow();

    const birthdays::BirthdayTable& table_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t names_ = 0;  // the different names held
};

}  // namespace kalendici::companion
