// A subcommand of kalendici: its name, its help, the options it takes and what it does. Each
// subcommand is one file that defines its Command; commands.cpp lists them.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalendici::companion {

// An option of the long form "--name" (also "--name=VALUE" when it takes a value).
struct OptionSpec {
    std::string_view name;  // without the leading "--"
    bool takes_value = false;
};

// What the command line gave a command: the options in the order given, and the operands.
struct Invocation {
    struct Option {
        std::string name;
        std::string value;  // empty for an option without a value
    };
    std::optional<std::filesystem::path> table;  // --table FILE
    std::vector<Option> options;
    std::vector<std::string> operands;

    // The table to work on: the file --table names, or Kalendic.dbf in the current directory
    // (its name matched without regard to case, as kalendic matches it).
    std::filesystem::path table_file() const;
    bool has(std::string_view option) const;
    // The value of an option given once; none when it was not given.
    std::optional<std::string> value_of(std::string_view option) const;
};

struct Command {
    std::string_view name;
    // One line for the list of commands in `kalendici --help`, UTF-8.
    std::string_view summary;
    // The whole text of `kalendici NAME --help`, UTF-8, ending in a line end.
    std::string_view help;
    std::span<const OptionSpec> options;
    // The exit status: 0 done, 1 the table or an input could not be used; a UsageError for a
    // command line the command cannot take (status 2).
    int (*run)(const Invocation& invocation);
};

// The commands, in the order `kalendici --help` lists them.
std::span<const Command* const> commands();

}  // namespace kalendici::companion
