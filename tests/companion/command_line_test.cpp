// kalendici's command line, as a user meets it: its help and version, and the refusals of what it
// cannot take, each with its status and a message naming the program.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/base/version.h"
#include "support/program_run.h"

namespace kalendici::companion {
namespace {

using testing::ProgramRun;
using testing::run_program;

// The locale is fixed because the messages follow its character set; the expected texts in this
// file are UTF-8.
ProgramRun run_kalendici(const std::vector<std::string>& arguments) {
    return run_program(KALENDICI_COMPANION, arguments, {"LC_ALL=C.UTF-8"});
}

TEST(CompanionCommandLine, HelpAndVersionAnswerOnStandardOutput) {
    for (const std::string flag : {"--help", "-h"}) {
        const ProgramRun run = run_kalendici({flag});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        // rfind() from position 0 can match only at the very start, so this asks whether the
        // output begins with the text, whatever follows.
        EXPECT_EQ(run.output.rfind("Uporaba: kalendici", 0), 0u) << run.output;
        EXPECT_NE(run.output.find("--table DATOTEKA"), std::string::npos) << run.output;
    }
    const ProgramRun version = run_kalendici({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "kalendici " + std::string(platform::kProgramVersion) + "\n");
}

// Ties the version compiled into the program to the top entry of the package's changelog, so that
// raising only one of them fails here.
TEST(CompanionCommandLine, TheVersionIsThePackagesUpstreamVersion) {
    std::ifstream changelog(KALENDICI_SOURCE_DIR "/packaging/changelog");
    std::string first_line;
    ASSERT_TRUE(std::getline(changelog, first_line));
    std::smatch version;
    // Captures what stands between the opening bracket and the first hyphen: "(1.1-1)" gives
    // "1.1". An entry without a hyphen and a package revision does not match and fails.
    ASSERT_TRUE(std::regex_search(first_line, version, std::regex(R"(\(([^)-]+)-)"))) << first_line;
    EXPECT_EQ(version[1].str(), platform::kProgramVersion);
}

// The message is the beginning of what must be printed, without the program's name, which the test
// puts in front.
struct Refusal {
    std::vector<std::string> arguments;
    std::string message;
};

TEST(CompanionCommandLine, WhatItCannotTakeEndsWithStatusTwoAndSaysWhy) {
    // In the last case the doubled option is refused although --version would otherwise answer,
    // and both ways of writing a value count as the same option.
    const Refusal refusals[] = {
        {{}, "nedostaje naredba"},
        {{"--table", "x.dbf"}, "nedostaje naredba"},
        {{"frob"}, "nepoznata naredba frob"},
        {{"--frob"}, "nepoznata opcija --frob; pomoć daje kalendici --help"},
        {{"-x"}, "nepoznata opcija -x"},
        {{"--table"}, "opcija --table traži vrijednost"},
        {{"--version=2"}, "opcija --version ne prima vrijednost"},
        {{"--table", "a.dbf", "--table=b.dbf", "--version"}, "opcija --table je navedena dvaput"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(::testing::PrintToString(refusal.arguments));
        const ProgramRun run = run_kalendici(refusal.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output, "");
        // Only the beginning is compared, so that a hint may follow the reason.
        EXPECT_EQ(run.errors.rfind("kalendici: " + refusal.message, 0), 0u) << run.errors;
    }
}

TEST(CompanionCommandLine, MessagesFollowTheLocalesCharacterSet) {
    // Without arguments the program refuses with a message that names the help, which brings in
    // the word looked for below.
    const ProgramRun run = run_program(KALENDICI_COMPANION, {}, {"LC_ALL=hr_HR.ISO-8859-2"});
    EXPECT_EQ(run.status, 2);
    // "pomoć" with its ć as ISO-8859-2 writes it.
    EXPECT_NE(run.errors.find("pomo\xE6"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace kalendici::companion
