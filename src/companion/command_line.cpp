/*
 * Reads the arguments in one pass from left to right into a CommandLine: the first argument that
 * is no option names the command, later ones are its operands. Each option is looked up among the
 * common ones and those of the command read so far, so a command's own options must follow its
 * name. An argument that cannot be taken ends the reading with a UsageError, even where help was
 * asked for earlier.
 */
#include "companion/command_line.h"

#include <algorithm>

#include "birthdays/birthday_table.h"
#include "platform/base/messages.h"
#include "platform/base/utf8.h"

namespace kalendici::companion {

namespace {

using platform::Message;
using platform::message;

// Options every command takes, as the program itself does before the command.
constexpr OptionSpec kTableOption{"table", true};
constexpr OptionSpec kHelpOption{"help", false};
constexpr OptionSpec kVersionOption{"version", false};

const Command* command_named(std::string_view name) {
    for (const Command* command : commands())
        if (command->name == name) return command;
    return nullptr;
}

std::string command_names() {
    std::string names;
    for (const Command* command : commands()) {
        if (!names.empty()) names += ", ";
        names += command->name;
    }
    return names;
}

// The pointer returned leads to the spec itself, not to a copy, so the reader can tell the common
// options by their address. Those are searched first and win over an option of the same name in a
// command.
const OptionSpec* option_named(std::string_view name, const Command* command) {
    for (const OptionSpec* common : {&kTableOption, &kHelpOption, &kVersionOption})
        if (common->name == name) return common;
    if (command == nullptr) return nullptr;
    const auto found = std::find_if(command->options.begin(), command->options.end(),
                                    [name](const OptionSpec& option) { return option.name == name; });
    return found == command->options.end() ? nullptr : &*found;
}

// Where --help for the part of the command line being read is found.
std::string help_place(const Command* command) {
    return command == nullptr ? std::string("kalendici") : "kalendici " + std::string(command->name);
}

}  // namespace

std::filesystem::path Invocation::table_file() const { return table ? *table : birthdays::table_file("."); }

bool Invocation::has(std::string_view option) const {
    return std::any_of(options.begin(), options.end(), [option](const Option& given) { return given.name == option; });
}

// An option without a value answers an empty string when given, which differs from none. The first
// match is enough, as the reader refuses repeats.
std::optional<std::string> Invocation::value_of(std::string_view option) const {
    for (const Option& given : options)
        if (given.name == option) return given.value;
    return std::nullopt;
}

CommandLine read_command_line(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool options_ended = false;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        // A lone "-" is no option, and after "--" nothing is.
        const bool is_option = !options_ended && argument.size() > 1 && argument[0] == '-';
        if (!is_option) {
            if (line.command == nullptr) {
                line.command = command_named(argument);
                if (line.command == nullptr) throw UsageError(message(Message::usage_unknown_command, {argument}));
            } else {
                line.invocation.operands.push_back(argument);
            }
            continue;
        }
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        if (argument == "-h") {
            line.help = true;
            continue;
        }
        if (argument.rfind("--", 0) != 0) {
            throw UsageError(message(Message::usage_unknown_option, {argument, help_place(line.command)}));
        }
        const std::size_t equals = argument.find('=');
        // "--table=a=b" has its first '=' at 7: the name is the 5 characters from 2, the value
        // below "a=b".
        const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionSpec* spec = option_named(name, line.command);
        if (spec == nullptr) {
            throw UsageError(message(Message::usage_unknown_option, {"--" + name, help_place(line.command)}));
        }
        std::string value;
        if (spec->takes_value) {
            if (equals != std::string::npos) {
                value = argument.substr(equals + 1);
            } else if (at + 1 < arguments.size()) {
                // The next argument is taken whatever it looks like: "--table --help" names a file
                // "--help". Stepping past it keeps it from being read again as an argument of its
                // own.
                value = arguments[++at];
            } else {
                throw UsageError(message(Message::usage_missing_value, {"--" + name}));
            }
        } else if (equals != std::string::npos) {
            throw UsageError(message(Message::usage_unexpected_value, {"--" + name}));
        }
        if (spec == &kHelpOption) {
            line.help = true;
        } else if (spec == &kVersionOption) {
            line.version = true;
        } else if (spec == &kTableOption) {
            // The table is held apart from the command's options, so it needs its own check for a
            // repeat; --help and --version may be repeated.
            if (line.invocation.table) throw UsageError(message(Message::usage_option_twice, {"--table"}));
            line.invocation.table = platform::path_of_utf8(value);
        } else {
            if (line.invocation.has(name)) throw UsageError(message(Message::usage_option_twice, {"--" + name}));
            line.invocation.options.push_back({name, value});
        }
    }
    // Past this check a command is missing only where help or version was asked for, which
    // run_companion answers before it uses the command.
    if (line.command == nullptr && !line.help && !line.version) {
        throw UsageError(message(Message::usage_no_command, {command_names()}));
    }
    return line;
}

}  // namespace kalendici::companion
