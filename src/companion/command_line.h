// The command line of kalendici: "kalendici [--table FILE] COMMAND [OPTION...] [OPERAND...]",
// options in the GNU long form anywhere among the operands, "--" ending them.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "companion/command.h"

namespace kalendici::companion {

// A command line that cannot be taken: exit status 2, the message on standard error.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    bool help = false;     // -h or --help, before or after the command
    bool version = false;  // --version
    const Command* command = nullptr;
    Invocation invocation;
};

// Reads the arguments after the program's name. Throws UsageError for an unknown command or
// option, a value missing or given where none is taken, and an option given twice.
CommandLine read_command_line(const std::vector<std::string>& arguments);

}  // namespace kalendici::companion
