// Runs a built program with its arguments (no shell between) and collects what it wrote on
// standard output and standard error apart, for the programs whose two streams say different
// things: the text asked for on one, the messages on the other.
#pragma once

#include <string>
#include <vector>

namespace kalendici::testing {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when a signal ended it
    std::string output;
    std::string errors;
};

// `environment` entries ("NAME=value") are set on top of the test's own environment; standard
// input is `input`, then its end.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment = {}, const std::string& input = {});

}  // namespace kalendici::testing
