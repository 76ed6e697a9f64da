// kalendici export as the files it writes: their exact lines, the same bytes for the same table,
// content lines folded and escaped as RFC 5545 and RFC 6350 say, the file replaced whole, and
// what it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "companion/export_fixture.h"
#include "platform/base/utf8.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/table_files.h"

namespace kalendici::companion {
namespace {

using testing::ProgramRun;

// The physical lines of a file, each without its CRLF; a line end of any other form fails.
std::vector<std::string> physical_lines(const std::string& file) {
    // A file without the last CRLF fails the test but does not end it: the unfinished tail is
    // dropped and the caller goes on with the lines before it. An empty file gives no lines and no
    // failure.
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < file.size()) {
        const std::size_t end = file.find("\r\n", from);
        if (end == std::string::npos) {
            ADD_FAILURE() << "no CRLF after the last line";
            break;
        }
        lines.push_back(file.substr(from, end - from));
        // The search stops at a CR and LF together, so a lone CR or LF ends up inside the line
        // taken. "A\nB\r\n" comes out as one line and is reported here.
        EXPECT_EQ(lines.back().find_first_of("\r\n"), std::string::npos) << "a line end that is not CRLF";
        from = end + 2;
    }
    return lines;
}

// The content lines, each unfolded.
std::vector<std::string> content_lines(const std::string& file) {
    std::vector<std::string> lines;
    for (const std::string& line : physical_lines(file)) {
        // Unfolding takes off exactly one blank, the one the fold put in; a second blank belongs
        // to the text. "SUMMARY:Ana" followed by a line of two blanks and "Horvat" gives
        // "SUMMARY:Ana Horvat". A blank at the start of the very first line has no line to join,
        // so that line is kept as it stands.
        if (!line.empty() && line[0] == ' ' && !lines.empty())
            lines.back() += line.substr(1);
        else
            lines.push_back(line);
    }
    return lines;
}

// The lines with the time stamp's value taken out.
std::vector<std::string> without_stamps(std::vector<std::string> lines) {
    // The name "DTSTAMP:" stays in place, so a missing or misplaced stamp still shows as a
    // difference. The list is taken by value, so the caller's own lines keep their stamps.
    for (std::string& line : lines)
        if (line.rfind("DTSTAMP:", 0) == 0) line = "DTSTAMP:";
    return lines;
}

bool valid_utf8(std::string_view text) {
    // The index moves by whole characters as utf8_step measures them, and the first invalid step
    // ends the check. Empty text counts as valid.
    for (std::size_t at = 0; at < text.size();) {
        const platform::Utf8Step step = platform::utf8_step(text, at);
        if (!step.valid) return false;
        at += step.length;
    }
    return true;
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// The whole file for a few people: UIDs are the hash of the name and the date of birth, and stay
// so, or every calendar that imported an earlier file would get each birthday twice.
TEST(ExportCommand, RecurringEventsLineByLine) {
    const testing::InScratchDirectory scratch;
    const std::vector<ExportedPerson> people = exported_people();
    // Ana Horvat is the plain case, Petar Prijestupni is born on 29 February, and Maja Perić has a
    // comma and a semicolon in the name. The events are expected in the order in which the people
    // are written here.
    testing::write_birthday_table(std::vector<testing::Person>{people[0].stored, people[1].stored, people[4].stored});
    const ProgramRun run = run_kalendici({"export", "--recurring", "--alarm", "1"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    // DTEND is the day after the birthday because RFC 5545 takes the end as exclusive, so
    // 29.2.2000 ends on 20000301. BYMONTHDAY=-1 with BYMONTH=2 picks the last day of February: the
    // 28th in common years, the 29th in leap years. An all-day event starts at midnight, so a
    // trigger 15 hours earlier rings at 09:00 on the day before, which is what --alarm 1 asks for.
    // Two backslashes in these literals are one in the file.
    const std::vector<std::string> expected = {
        "BEGIN:VCALENDAR",
        "VERSION:2.0",
        "PRODID:-//Kalendici//kalendici 1.1//HR",
        "CALSCALE:GREGORIAN",
        "X-WR-CALNAME:Rođendani",
        "BEGIN:VEVENT",
        "UID:kalendici-390086fe81070a1a-yearly",
        "DTSTAMP:",
        "DTSTART;VALUE=DATE:19801226",
        "DTEND;VALUE=DATE:19801227",
        "RRULE:FREQ=YEARLY",
        "SUMMARY:Ana Horvat",
        "DESCRIPTION:Rođendan\\, datum rođenja 26.12.1980.",
        "TRANSP:TRANSPARENT",
        "BEGIN:VALARM",
        "ACTION:DISPLAY",
        "DESCRIPTION:Ana Horvat",
        "TRIGGER:-PT15H",
        "END:VALARM",
        "END:VEVENT",
        "BEGIN:VEVENT",
        "UID:kalendici-0d2e28d46746e0ed-yearly",
        "DTSTAMP:",
        "DTSTART;VALUE=DATE:20000229",
        "DTEND;VALUE=DATE:20000301",
        "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1",
        "SUMMARY:Petar Prijestupni",
        "DESCRIPTION:Rođendan\\, datum rođenja 29.2.2000.",
        "TRANSP:TRANSPARENT",
        "BEGIN:VALARM",
        "ACTION:DISPLAY",
        "DESCRIPTION:Petar Prijestupni",
        "TRIGGER:-PT15H",
        "END:VALARM",
        "END:VEVENT",
        "BEGIN:VEVENT",
        "UID:kalendici-3adc28335fc63c88-yearly",
        "DTSTAMP:",
        "DTSTART;VALUE=DATE:19970101",
        "DTEND;VALUE=DATE:19970102",
        "RRULE:FREQ=YEARLY",
        "SUMMARY:Maja Perić\\, dr. med.\\; ured",
        "DESCRIPTION:Rođendan\\, datum rođenja 1.1.1997.",
        "TRANSP:TRANSPARENT",
        "BEGIN:VALARM",
        "ACTION:DISPLAY",
        "DESCRIPTION:Maja Perić\\, dr. med.\\; ured",
        "TRIGGER:-PT15H",
        "END:VALARM",
        "END:VEVENT",
        "END:VCALENDAR",
    };
    // Physical lines are compared, not unfolded ones, so the test also requires that none of these
    // lines is folded; each of them fits in 75 octets.
    EXPECT_EQ(without_stamps(physical_lines(run.output)), expected);
}

// The title carries the age; the years are this one and the --years after it (2 unless given).
TEST(ExportCommand, AnEventAPersonAndYear) {
    const testing::InScratchDirectory scratch;
    write_exported_table();
    const int year = this_year();
    struct YearsCase {
        std::vector<std::string> options;
        int last_year;
    };
    // No option gives three years, --years 0 the current year alone and --years=5 six years. The
    // last two also cover both ways of writing a value, after a blank and after an equals sign.
    for (const YearsCase& c :
         {YearsCase{{}, year + 2}, YearsCase{{"--years", "0"}, year}, YearsCase{{"--ics", "--years=5"}, year + 5}}) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        std::vector<std::string> arguments = {"export"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProgramRun run = run_kalendici(arguments);
        ASSERT_EQ(run.status, 0) << run.errors;
        std::vector<std::string> starts;
        std::vector<std::string> summaries;
        std::set<std::string> uids;
        // Unfolded lines are needed here, since the summary of the long name takes more than one
        // physical line. DTSTART is matched without a colon because a parameter follows its name.
        for (const std::string& line : content_lines(run.output)) {
            if (line.rfind("DTSTART", 0) == 0) starts.push_back(line);
            if (line.rfind("SUMMARY:", 0) == 0) summaries.push_back(line);
            if (line.rfind("UID:", 0) == 0) {
                // insert answers false in second when the line is already in the set. A person has
                // one event in each year, so a UID made from the person alone would fail here.
                EXPECT_TRUE(uids.insert(line).second) << "twice: " << line;
            }
        }
        std::vector<std::string> expected_starts;
        std::vector<std::string> expected_summaries;
        // The loops fix the order of the events: all years of one person, then those of the next.
        // Seven people make 21 events when no option is given. The person without a birth date is
        // not in this list, so an event for them would fail the comparison.
        for (const ExportedPerson& person : exported_people()) {
            for (int y = year; y <= c.last_year; ++y) {
                // In a year without a 29 February the event falls on the 28th. The leap year test
                // is the full Gregorian one: 2028 and 2400 are leap years, 2100 is not.
                const bool common_29th =
                    person.month == 2 && person.day == 29 && !(y % 4 == 0 && (y % 100 != 0 || y % 400 == 0));
                char start[64];
                std::snprintf(start, sizeof start, "DTSTART;VALUE=DATE:%04d%02d%02d", y, person.month,
                              common_29th ? 28 : person.day);
                expected_starts.push_back(start);
                std::string name = person.name;
                // Every comma and semicolon gets a backslash before it. The search goes on at at +
                // 2, past the character just escaped; from at + 1 it would find the same comma
                // again and never end. The two passes do not disturb each other, as neither
                // replacement holds the character the other looks for. "Perić, dr. med.; ured"
                // becomes "Perić\, dr. med.\; ured".
                for (const auto& [from, to] : {std::pair<std::string, std::string>{",", "\\,"}, {";", "\\;"}})
                    for (std::size_t at = name.find(from); at != std::string::npos; at = name.find(from, at + 2))
                        name.replace(at, 1, to);
                // The age is the plain difference of the years, the one reached on that birthday:
                // born in 1980, the event of 2026 says "(46)".
                expected_summaries.push_back("SUMMARY:" + name + " (" + std::to_string(y - person.year) + ")");
            }
        }
        EXPECT_EQ(starts, expected_starts);
        EXPECT_EQ(summaries, expected_summaries);
        // write_exported_table adds one person with no birth date. The export leaves that person
        // out, says so on standard error and still ends with status 0.
        EXPECT_EQ(run.errors, "kalendici: osobe bez ispravnog datuma rođenja nisu izvezene: 1\n");
    }
}

TEST(ExportCommand, NoEventBeforeTheBirth) {
    const testing::InScratchDirectory scratch;
    const int year = this_year();
    // The default range begins a year before this birth. The current year would give the age -1
    // and must have no event; the two years after it give 0 and 1. The | in the stored name is the
    // letter đ.
    testing::write_birthday_table(std::vector<testing::Person>{{"Tek Ro|en", testing::born(year + 1, 6, 1)}});
    const ProgramRun run = run_kalendici({"export"});
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> summaries;
    for (const std::string& line : content_lines(run.output))
        if (line.rfind("SUMMARY:", 0) == 0) summaries.push_back(line);
    EXPECT_EQ(summaries, (std::vector<std::string>{"SUMMARY:Tek Rođen (0)", "SUMMARY:Tek Rođen (1)"}));
}

// Everything but the time stamp is the same bytes for the same table and options.
TEST(ExportCommand, TwoExportsDifferOnlyInTheTimeStamp) {
    const testing::InScratchDirectory scratch;
    write_exported_table();
    // The first element names its type so that the loop can deduce what the list holds; the bare
    // braces after it are converted to that type.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"--alarm", "3", "--years", "1"}, {"--recurring"}, {"--vcf"}}) {
        SCOPED_TRACE(::testing::PrintToString(options));
        std::vector<std::string> arguments = {"export"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ProgramRun first = run_kalendici(arguments);
        // DTSTAMP counts whole seconds, so a pause of more than one second gives the second run
        // another value. After a shorter one both runs could fall in the same second, and the
        // EXPECT_NE below would fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        const ProgramRun second = run_kalendici(arguments);
        ASSERT_EQ(first.status, 0);
        ASSERT_EQ(second.status, 0);
        const std::vector<std::string> first_lines = physical_lines(first.output);
        const std::vector<std::string> second_lines = physical_lines(second.output);
        // The loop indexes both lists with one counter, so different lengths must end the test
        // here.
        ASSERT_EQ(first_lines.size(), second_lines.size());
        for (std::size_t at = 0; at < first_lines.size(); ++at) {
            // A stamp is checked for its form, UTC with the final Z, and for having changed; any
            // other line must be equal. The cards carry no stamp, so for --vcf all lines must be
            // the same.
            if (first_lines[at].rfind("DTSTAMP:", 0) == 0) {
                EXPECT_TRUE(std::regex_match(first_lines[at], std::regex("DTSTAMP:[0-9]{8}T[0-9]{6}Z")))
                    << first_lines[at];
                EXPECT_NE(first_lines[at], second_lines[at]) << "the time stamp follows the clock";
            } else {
                EXPECT_EQ(first_lines[at], second_lines[at]);
            }
        }
    }
}

// No line longer than 75 octets, no character split between two lines, and the folded line
// whole again when unfolded.
TEST(ExportCommand, LongLinesAreFoldedBetweenCharacters) {
    const testing::InScratchDirectory scratch;
    write_exported_table();
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--alarm", "0"}, {"--recurring"}, {"--vcf"}}) {
        SCOPED_TRACE(::testing::PrintToString(options));
        std::vector<std::string> arguments = {"export"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ProgramRun run = run_kalendici(arguments);
        ASSERT_EQ(run.status, 0);
        int folded = 0;
        for (const std::string& line : physical_lines(run.output)) {
            // size() counts octets, with the leading blank of a continued line and without the
            // CRLF, which is how the limit of 75 is measured.
            EXPECT_LE(line.size(), 75u) << line;
            // This has to be checked before unfolding. A character cut by a fold leaves an invalid
            // sequence on both lines, and unfolding would join the halves and hide the cut.
            EXPECT_TRUE(valid_utf8(line)) << line;
            if (!line.empty() && line[0] == ' ') ++folded;
        }
        // Output in which nothing was folded would pass the checks above without having tested
        // them.
        EXPECT_GT(folded, 0);
        const std::vector<std::string> lines = content_lines(run.output);
        // The name is matched as a prefix, because in the one event a year form the summary goes
        // on with the age.
        const std::string long_line = options[0] == "--vcf" ? "FN:" + long_name() : "SUMMARY:" + long_name();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.rfind(long_line, 0) == 0; }));
    }
    // The first line holds 22 of the three-octet characters after "SUMMARY:" (74 octets; a
    // 23rd would be cut), the next a blank and the other 14.
    const ProgramRun run = run_kalendici({"export", "--recurring"});
    // Searching the raw output fixes the very place of the fold, which the checks above leave
    // open. The sums are 8 + 22 * 3 = 74 octets, where one more character would make 77, and 1 +
    // 14 * 3 = 43 on the next line.
    const std::string summary = "SUMMARY:" + repeated("\u2591", 22) + "\r\n " + repeated("\u2591", 14) + "\r\n";
    EXPECT_NE(run.output.find(summary), std::string::npos);
}

TEST(ExportCommand, ACardAPerson) {
    const testing::InScratchDirectory scratch;
    const std::vector<ExportedPerson> people = exported_people();
    testing::write_birthday_table(std::vector<testing::Person>{people[0].stored,
                                                               people[4].stored,
                                                               {"Ana Marija Ivana Horvat", testing::born(2001, 5, 17)},
                                                               {"Cher", testing::born(1946, 5, 20)},
                                                               {"Bez Datuma", 0}});
    const ProgramRun run = run_kalendici({"export", "--vcf"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "kalendici: osobe bez ispravnog datuma rođenja nisu izvezene: 1\n");
    // N has five parts: family, given and additional names, prefixes, suffixes. The last word of
    // the name becomes the family name, the first the given name, and the words between are joined
    // by commas as additional names. A lone word such as Cher is the given name. An escaped comma
    // or semicolon belongs to a word, a bare one separates: "Maja Perić, dr. med.; ured" has the
    // additional names "Perić\,", "dr." and "med.\;".
    EXPECT_EQ(physical_lines(run.output), (std::vector<std::string>{
                                              "BEGIN:VCARD",
                                              "VERSION:4.0",
                                              "FN:Ana Horvat",
                                              "N:Horvat;Ana;;;",
                                              "BDAY:19801226",
                                              "END:VCARD",
                                              "BEGIN:VCARD",
                                              "VERSION:4.0",
                                              "FN:Maja Perić\\, dr. med.\\; ured",
                                              "N:ured;Maja;Perić\\,,dr.,med.\\;;;",
                                              "BDAY:19970101",
                                              "END:VCARD",
                                              "BEGIN:VCARD",
                                              "VERSION:4.0",
                                              "FN:Ana Marija Ivana Horvat",
                                              "N:Horvat;Ana;Marija,Ivana;;",
                                              "BDAY:20010517",
                                              "END:VCARD",
                                              "BEGIN:VCARD",
                                              "VERSION:4.0",
                                              "FN:Cher",
                                              "N:;Cher;;;",
                                              "BDAY:19460520",
                                              "END:VCARD",
                                          }));
}

TEST(ExportCommand, TheOutputFileIsReplacedWhole) {
    const testing::InScratchDirectory scratch;
    write_exported_table();
    // This text is no calendar line, so an export appended to it would fail the comparison below.
    testing::write_bytes("birthdays.ics", "the old calendar");
    const ProgramRun run = run_kalendici({"export", "--output", "birthdays.ics"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "");
    const ProgramRun on_standard_output = run_kalendici({"export"});
    EXPECT_EQ(without_stamps(physical_lines(testing::read_bytes("birthdays.ics"))),
              without_stamps(physical_lines(on_standard_output.output)));
    // The whole directory is listed, so a working file left beside the new calendar would fail the
    // test.
    EXPECT_EQ(testing::directory_entries(scratch.path()), (std::vector<std::string>{"Kalendic.dbf", "birthdays.ics"}));
}

// A run that fails leaves the old file as it was, and nothing beside it.
TEST(ExportCommand, AFailedExportLeavesTheOldFile) {
    const testing::InScratchDirectory scratch;
    testing::write_bytes("birthdays.ics", "the old calendar");
    const ProgramRun without_table = run_kalendici({"export", "--output", "birthdays.ics"});
    // Status 1 stands for a run that failed, unlike the 2 of a refused command line in
    // WhatItRefuses.
    EXPECT_EQ(without_table.status, 1);
    EXPECT_EQ(without_table.errors, "kalendici: Kalendic.dbf ne postoji\n");
    EXPECT_EQ(testing::read_bytes("birthdays.ics"), "the old calendar");

    write_exported_table();
    const ProgramRun nowhere = run_kalendici({"export", "--output", "absent/birthdays.ics"});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(nowhere.errors.rfind("kalendici: absent/birthdays.ics se ne može zapisati: ", 0), 0u) << nowhere.errors;

    // A file size limit that the new file passes: the write fails (the signal that would end
    // the program on the spot is ignored), the new file is removed, the old one stays.
    const testing::CommandResult limited = testing::run_command("ulimit -f 4 && LC_ALL=C.UTF-8 '" KALENDICI_COMPANION
                                                                "' export --years 100 --output birthdays.ics");
    // Seven people over 101 years make 707 events, far more than 4 blocks hold, whether the shell
    // counts 512 or 1024 octets a block. Status 1 also shows that the program ended by itself,
    // since the shell answers more than 128 for one ended by a signal.
    EXPECT_EQ(limited.status, 1) << limited.output;
    EXPECT_NE(limited.output.find("birthdays.ics se ne može zapisati"), std::string::npos) << limited.output;
    EXPECT_EQ(testing::read_bytes("birthdays.ics"), "the old calendar");
    EXPECT_EQ(testing::directory_entries(scratch.path()), (std::vector<std::string>{"Kalendic.dbf", "birthdays.ics"}));
}

// The table is never written over: not under its own name, not through a link to it.
TEST(ExportCommand, TheTableIsNoOutputFile) {
    const testing::InScratchDirectory scratch;
    write_exported_table();
    const std::string table = testing::read_bytes("Kalendic.dbf");
    std::filesystem::create_symlink("Kalendic.dbf", "calendar.ics");
    // All three names lead to the same file, but just the first is spelled like it. A check that
    // compared the text of the paths would let the other two through.
    for (const std::string output : {"Kalendic.dbf", "./Kalendic.dbf", "calendar.ics"}) {
        SCOPED_TRACE(output);
        const ProgramRun run = run_kalendici({"export", "--output", output});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.errors,
                  "kalendici: opcija --output navodi samu tablicu rođendana (" + output + "): ona se ne zamjenjuje\n");
        EXPECT_EQ(testing::read_bytes("Kalendic.dbf"), table);
    }
    EXPECT_EQ(testing::directory_entries(scratch.path()), (std::vector<std::string>{"Kalendic.dbf", "calendar.ics"}));
}

// Output asked for and not given is a failure, whichever the command.
TEST(ExportCommand, AStandardOutputThatTakesNothingIsAFailure) {
    // On Linux /dev/full can be opened, but each write to it fails as on a full disk.
    if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    const testing::InScratchDirectory scratch;
    write_exported_table();
    for (const std::string command : {"export", "export --vcf", "list", "list --tsv"}) {
        SCOPED_TRACE(command);
        // Inside the parentheses standard output goes to the full device, so the message looked
        // for in run.output has to come by standard error.
        const testing::CommandResult run =
            testing::run_command("(LC_ALL=C.UTF-8 '" KALENDICI_COMPANION "' " + command + " > /dev/full)");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find("kalendici: standardni izlaz ne može se zapisati"), std::string::npos) << run.output;
    }
}

// A command line and the message it gets, without the "kalendici: " before it and the line end
// after it, which the loop adds.
struct Refusal {
    std::vector<std::string> arguments;
    std::string message;
};

TEST(ExportCommand, WhatItRefuses) {
    const testing::InScratchDirectory scratch;
    write_exported_table();
    // The limits are tried one step outside: -1 and 101 for 0 to 100, 366 for 0 to 365. The -1 is
    // taken as the value of --years, not as another option, and "--years=" has an empty value, so
    // its message ends in a blank. Where options exclude each other their values are good in
    // themselves, so it is the combination that is refused.
    const Refusal refusals[] = {
        {{"export", "--ics", "--vcf"}, "opcije --ics i --vcf ne idu zajedno"},
        {{"export", "--vcf", "--years", "3"}, "opcija --years ide samo uz --ics"},
        {{"export", "--vcf", "--alarm", "0"}, "opcija --alarm ide samo uz --ics"},
        {{"export", "--vcf", "--recurring"}, "opcija --recurring ide samo uz --ics"},
        {{"export", "--recurring", "--years", "3"}, "opcije --recurring i --years ne idu zajedno"},
        {{"export", "--years", "101"}, "opcija --years traži cijeli broj od 0 do 100, a ne 101"},
        {{"export", "--years", "-1"}, "opcija --years traži cijeli broj od 0 do 100, a ne -1"},
        {{"export", "--years="}, "opcija --years traži cijeli broj od 0 do 100, a ne "},
        {{"export", "--alarm", "tri"}, "opcija --alarm traži cijeli broj od 0 do 365, a ne tri"},
        {{"export", "--alarm", "366"}, "opcija --alarm traži cijeli broj od 0 do 365, a ne 366"},
        {{"export", "calendar.ics"}, "kalendici export ne prima argument calendar.ics"},
        {{"export", "--output"}, "opcija --output traži vrijednost"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(::testing::PrintToString(refusal.arguments));
        // The table is there and can be exported, so what is refused is the command line itself.
        const ProgramRun run = run_kalendici(refusal.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, "kalendici: " + refusal.message + "\n");
    }
}

}  // namespace
}  // namespace kalendici::companion
