// The exported files in the programs that users open them with: khal and calcurse import them
// and list the birthdays on their days, Python's icalendar reads every event back with its
// date, title and alarm, and vobject every card.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "companion/export_fixture.h"
#include "platform/base/julian_day.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/table_files.h"

namespace kalendici::companion {
namespace {

using testing::CommandResult;
using testing::run_command;

// The Gregorian rule: 2000 is a leap year and 2100 is not.
bool is_leap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// The shell answers with status 0 when it finds the name as a command, so a test can skip itself
// where the program is not installed.
bool have_program(const std::string& name) { return run_command("command -v " + name).status == 0; }

// Exports the fixture's table to `file` with the options, in the current directory.
void export_to(const std::string& file, std::vector<std::string> options) {
    // The options come by value because the command line is built in place: {"--years", "4"}
    // becomes export --years 4 --output FILE, with the command in front.
    options.insert(options.begin(), "export");
    options.insert(options.end(), {"--output", file});
    const testing::ProgramRun run = run_kalendici(options);
    // ASSERT_EQ leaves the function with a plain return, so it compiles only in a function that
    // returns nothing, as this one does.
    ASSERT_EQ(run.status, 0) << run.errors;
}

// Pads a single digit with a zero, so 2 gives "02" and 12 stays "12"; meant for months and days,
// which are never negative.
std::string two_digits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }
// Months and days are padded and the year is not: iso(2028, 2, 9) gives "2028-02-09". khal and
// calcurse get their dates in this form, and the expected texts are built from it.
std::string iso(int year, int month, int day) {
    return std::to_string(year) + "-" + two_digits(month) + "-" + two_digits(day);
}

// A leap year and a common year among the next five, as --years 4 exports them.
int first_leap_year() {
    // The loop has no end condition because a leap year always comes: from 2025 it passes 2026 and
    // 2027 and returns 2028. The current year itself counts when it is one.
    for (int year = this_year();; ++year)
        if (is_leap(year)) return year;
}
int first_common_year() {
    // Two leap years never follow each other, so this returns the current year or the next one.
    for (int year = this_year();; ++year)
        if (!is_leap(year)) return year;
}

// khal with a configuration of its own: one calendar in a folder of the scratch directory.
class Khal {
public:
    // Once constructed, the object is ready for run(): the folders and the configuration are on
    // disk, and nothing else needs to be called first.
    explicit Khal(const std::filesystem::path& directory) : directory_(directory) {
        // This comes before the configuration is opened, since it also makes directory_ itself and
        // an output stream does not create missing folders.
        std::filesystem::create_directories(directory_ / "calendar");
        std::ofstream config(directory_ / "config");
        // The date formats match iso(), so that day() can pass its dates in and compare them in
        // the output. UTC keeps the result apart from the machine's time zone, and the database
        // path keeps khal's cache inside the scratch directory. The stream closes at the end of
        // the constructor, so the text is written before khal first reads it.
        config << "[calendars]\n[[birthdays]]\npath = " << (directory_ / "calendar").string()
               << "\ntype = calendar\n"
                  "[locale]\nlocal_timezone = UTC\ndefault_timezone = UTC\ntimeformat = %H:%M\n"
                  "dateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
                  "longdatetimeformat = %Y-%m-%d %H:%M\n"
                  "[sqlite]\npath = "
               << (directory_ / "khal.db").string() << "\n";
    }
    // HOME points into the scratch directory so that a user's own khal settings and calendars play
    // no part. Input from /dev/null makes any question khal asks meet the end of input instead of
    // waiting for a key. The paths stand in single quotes, so they must not contain one.
    CommandResult run(const std::string& arguments) const {
        return run_command("LC_ALL=C.UTF-8 HOME='" + directory_.string() + "' khal -c '" +
                           (directory_ / "config").string() + "' " + arguments + " </dev/null");
    }
    // The events of the day, "YYYY-MM-DD title" a line.
    std::string day(const std::string& date) const {
        // The empty day format leaves out the heading khal would print above a day, and "1d"
        // limits the list to the date itself. The tests compare the whole text, so an event too
        // many fails as surely as a missing one.
        const CommandResult listed = run("list --day-format '' --format '{start-date} {title}' " + date + " 1d");
        // EXPECT_EQ and not ASSERT_EQ, because this function returns a value; after a failure the
        // output is still returned and compared.
        EXPECT_EQ(listed.status, 0) << listed.output;
        return listed.output;
    }
    // khal keeps each event in a file of its own in the calendar folder, so the number of files is
    // the number of events, whatever their dates.
    std::size_t stored_events() const {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory_ / "calendar")) ++count;
        return count;
    }

private:
    // A copy and not a reference: the tests pass the temporary scratch.path() / "khal", which is
    // gone once the constructor has returned.
    std::filesystem::path directory_;
};

// Exports five years, imports them, looks at the days where a date can go wrong (the end of
// February, the end of the year), then exports and imports once more to see that the number of
// events stays the same.
TEST(CalendarClients, KhalListsTheBirthdaysOfEveryYearAndImportsTheFileAgainWithoutDoubles) {
    if (!have_program("khal")) GTEST_SKIP() << "khal is not installed (apt-get install khal)";
    const testing::InScratchDirectory scratch;
    write_exported_table();
    export_to("birthdays.ics", {"--years", "4"});
    const Khal khal(scratch.path() / "khal");
    // With --batch khal imports without asking about each event.
    const CommandResult imported = khal.run("import --batch birthdays.ics");
    ASSERT_EQ(imported.status, 0) << imported.output;
    const std::size_t events = khal.stored_events();
    // --years 4 means this year and the four after it, so each person has five events.
    EXPECT_EQ(events, exported_people().size() * 5);

    // Both years lie within the exported ones, so their days can be looked up. The ages follow
    // from the year: somebody born in 1990 is shown with (38) in 2028.
    const int leap = first_leap_year();
    const int common = first_common_year();
    // Born on 29 February: on 28 February in a common year, on 29 February in a leap year.
    // khal lists a day's events by their titles.
    EXPECT_EQ(khal.day(iso(common, 2, 28)), iso(common, 2, 28) + " Iva Babić (" + std::to_string(common - 1990) +
                                                ")\n" + iso(common, 2, 28) + " Petar Prijestupni (" +
                                                std::to_string(common - 2000) + ")\n");
    // Only the person born on 1 March may appear here; the one born on 29 February would show up
    // as a second line if a common year moved the birthday forward instead of back.
    EXPECT_EQ(khal.day(iso(common, 3, 1)),
              iso(common, 3, 1) + " Željko Čulić (" + std::to_string(common - 1985) + ")\n");
    EXPECT_EQ(khal.day(iso(leap, 2, 28)), iso(leap, 2, 28) + " Iva Babić (" + std::to_string(leap - 1990) + ")\n");
    EXPECT_EQ(khal.day(iso(leap, 2, 29)),
              iso(leap, 2, 29) + " Petar Prijestupni (" + std::to_string(leap - 2000) + ")\n");
    // The last day of one year and the first of the next: an all-day event ends on the day after
    // it, so the December birthday's end lies in the next year and must not bring it into 1
    // January's list.
    EXPECT_EQ(khal.day(iso(this_year(), 12, 31)),
              iso(this_year(), 12, 31) + " Ivo Kovač (" + std::to_string(this_year() - 1950) + ")\n");
    EXPECT_EQ(khal.day(iso(this_year() + 1, 1, 1)), iso(this_year() + 1, 1, 1) + " Maja Perić, dr. med.; ured (" +
                                                        std::to_string(this_year() + 1 - 1997) + ")\n");

    // The same UIDs: a second import replaces the events.
    export_to("birthdays.ics", {"--years", "4"});
    const CommandResult again = khal.run("import --batch birthdays.ics");
    ASSERT_EQ(again.status, 0) << again.output;
    // The file count shows that no event was added, and the day after it that the replaced event
    // is still listed once, with its age.
    EXPECT_EQ(khal.stored_events(), events);
    EXPECT_EQ(khal.day(iso(leap, 2, 29)),
              iso(leap, 2, 29) + " Petar Prijestupni (" + std::to_string(leap - 2000) + ")\n");
}

// One event stands for all the years here, so the titles carry no age. The person born on 29
// February has to move between the 28th and the 29th through the repeat rule alone.
TEST(CalendarClients, KhalRepeatsTheYearlyEventsOnTheLastDayOfFebruary) {
    if (!have_program("khal")) GTEST_SKIP() << "khal is not installed (apt-get install khal)";
    const testing::InScratchDirectory scratch;
    write_exported_table();
    export_to("yearly.ics", {"--recurring"});
    const Khal khal(scratch.path() / "khal");
    const CommandResult imported = khal.run("import --batch yearly.ics");
    ASSERT_EQ(imported.status, 0) << imported.output;
    const int leap = first_leap_year();
    const int common = first_common_year();
    EXPECT_EQ(khal.day(iso(common, 2, 28)),
              iso(common, 2, 28) + " Iva Babić\n" + iso(common, 2, 28) + " Petar Prijestupni\n");
    EXPECT_EQ(khal.day(iso(leap, 2, 28)), iso(leap, 2, 28) + " Iva Babić\n");
    EXPECT_EQ(khal.day(iso(leap, 2, 29)), iso(leap, 2, 29) + " Petar Prijestupni\n");
    // The day after 29 February in a leap year: the rule for the last day of February must not
    // reach into March.
    EXPECT_EQ(khal.day(iso(leap, 3, 1)), iso(leap, 3, 1) + " Željko Čulić\n");
}

// calcurse with a data folder of its own.
std::string calcurse_day(const std::filesystem::path& data, const std::string& date) {
    // Asks calcurse for the events of one day from its own data folder. --input-datefmt goes with
    // the form iso() gives the date. Plain and repeating events have separate format options, and
    // both get the same one, the title and a line end, so that the caller compares them alike. The
    // backslash is doubled for C++, and calcurse receives \n and expands it itself.
    const CommandResult listed =
        run_command("LC_ALL=C.UTF-8 calcurse -D '" + data.string() + "' -Q --input-datefmt 4 --from " + date +
                    " --days 1 --format-event '%m\\n' --format-recur-event '%m\\n' </dev/null");
    EXPECT_EQ(listed.status, 0) << listed.output;
    // The first line is the day's heading.
    return listed.output.substr(std::min(listed.output.size(), listed.output.find('\n') + 1));
}

// Runs the same checks on the export with an event a year and on the one with repeating events,
// since calcurse stores and prints the two kinds differently.
TEST(CalendarClients, CalcurseImportsEveryEvent) {
    if (!have_program("calcurse")) GTEST_SKIP() << "calcurse is not installed (apt-get install calcurse)";
    const testing::InScratchDirectory scratch;
    write_exported_table();
    const int leap = first_leap_year();
    const int common = first_common_year();
    for (const bool recurring : {false, true}) {
        SCOPED_TRACE(recurring ? "recurring" : "a year at a time");
        // Each round has its own data folder. In a shared one the second import would add to the
        // first, and every day would list both.
        const std::filesystem::path data = scratch.path() / (recurring ? "yearly" : "years");
        std::filesystem::create_directories(data);
        if (recurring)
            export_to("birthdays.ics", {"--recurring", "--alarm", "2"});
        else
            export_to("birthdays.ics", {"--years", "4", "--alarm", "0"});
        const CommandResult imported =
            run_command("LC_ALL=C.UTF-8 calcurse -D '" + data.string() + "' -i birthdays.ics </dev/null");
        ASSERT_EQ(imported.status, 0) << imported.output;
        // A repeating export holds one event a person, the other one five: this year and the four
        // after it.
        const std::size_t events = recurring ? exported_people().size() : exported_people().size() * 5;
        // calcurse's own summary is checked whole, because an event it cannot read is counted as
        // skipped and need not change the exit status. The birthdays must arrive as all-day events
        // and not as appointments with a time.
        EXPECT_NE(imported.output.find("0 apps / " + std::to_string(events) + " events / 0 todos / 0 skipped"),
                  std::string::npos)
            << imported.output;
        // The ending of a title: a repeating event has no age, and an event of a single year has
        // one, such as " (28)" for 2028 and a birth in 2000.
        const auto age = [recurring](int year, int born) {
            return recurring ? std::string() : " (" + std::to_string(year - born) + ")";
        };
        EXPECT_EQ(calcurse_day(data, iso(common, 2, 28)),
                  "Iva Babić" + age(common, 1990) + "\nPetar Prijestupni" + age(common, 2000) + "\n");
        EXPECT_EQ(calcurse_day(data, iso(leap, 2, 29)), "Petar Prijestupni" + age(leap, 2000) + "\n");
        EXPECT_EQ(calcurse_day(data, iso(leap, 2, 28)), "Iva Babić" + age(leap, 1990) + "\n");
    }
}

// Every event as "start|end|title|description|transparency|rule|alarm action|alarm seconds".
constexpr const char* kReadEvents = R"(
import sys, icalendar
calendar = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
print(calendar['VERSION'], calendar['PRODID'], calendar['CALSCALE'], sep='|')
for event in calendar.walk('VEVENT'):
    alarms = event.walk('VALARM')
    rule = event.get('RRULE')
    rule = ';'.join(part + '=' + ','.join(str(value) for value in rule[part])
                    for part in ('FREQ', 'BYMONTH', 'BYMONTHDAY') if part in rule) if rule else ''

    print('|'.join([event['DTSTART'].dt.isoformat(), event['DTEND'].dt.isoformat(), str(event['SUMMARY']),
                    str(event['DESCRIPTION']), str(event['TRANSP']), rule,
                    str(alarms[0]['ACTION']) if alarms else '',
                    str(int(alarms[0]['TRIGGER'].dt.total_seconds())) if alarms else '']))
)";

// Builds the script's complete output from the fixture's people and compares it as one text, so
// the order of the people and of the years counts too, as well as any event too many.
TEST(CalendarClients, PythonsIcalendarReadsEveryEventWithItsDateTitleAndAlarm) {
    if (!testing::python_has("icalendar")) GTEST_SKIP() << "python3-icalendar is not installed";
    const testing::InScratchDirectory scratch;
    write_exported_table();
    testing::write_bytes("read_events.py", kReadEvents);
    // The options of one export, and what the alarm in it must come to. The expected text below is
    // derived from these options, so a new case has to follow the assumptions made there.
    struct AlarmCase {
        std::vector<std::string> options;
        int seconds;  // the alarm's offset from the birthday's midnight
    };
    const int year = this_year();
    // The alarm rings at nine in the morning, the given number of days earlier. For 0 that is 9
    // hours after midnight; for 1 it is 9 - 24 = -15 hours; for 3 it is 9 - 72 = -63 hours,
    // written as two days and 15 hours. The last case has no options and so no alarm, and its 0 is
    // not used.
    for (const AlarmCase& c : {AlarmCase{{"--alarm", "0"}, 9 * 3600}, AlarmCase{{"--alarm", "1"}, -15 * 3600},
                               AlarmCase{{"--alarm", "3", "--years", "1"}, -(2 * 24 + 15) * 3600},
                               AlarmCase{{"--recurring", "--alarm", "7"}, -(6 * 24 + 15) * 3600}, AlarmCase{{}, 0}}) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        export_to("birthdays.ics", c.options);
        const CommandResult read =
            run_command("LC_ALL=C.UTF-8 " + testing::system_python() + " read_events.py birthdays.ics");
        ASSERT_EQ(read.status, 0) << read.output;

        // Looks at the first option only, so a case must name --recurring before the others.
        const bool recurring = !c.options.empty() && c.options[0] == "--recurring";
        // Every case with options has --alarm among them, so having options at all stands for
        // having an alarm.
        const bool alarm = !c.options.empty();
        // Four options occur only in the case with --years 1, which ends with next year. Without
        // --years the export reaches two years ahead, which makes three events a person.
        const int last_year = c.options.size() == 4 ? year + 1 : year + 2;
        // The first line the script prints: the calendar's own version, product and calendar
        // scale, before any event.
        std::string expected = "2.0|-//Kalendici//kalendici 1.1//HR|GREGORIAN\n";
        for (const ExportedPerson& person : exported_people()) {
            // The date is written without leading zeros and with a point after the year, as in
            // 29.2.2000.
            const std::string born = "Rođendan, datum rođenja " + std::to_string(person.day) + "." +
                                     std::to_string(person.month) + "." + std::to_string(person.year) + ".";
            // The script always prints the alarm's two fields. Without an alarm both are empty,
            // which leaves just their two separators.
            const std::string alarm_text = alarm ? "|DISPLAY|" + std::to_string(c.seconds) : "||";
            // The end of an all-day event is the first day after it. Going through the day number
            // carries over month and year ends: 31 December 2027 gives 2028-01-01, and 28 February
            // 2027 gives 2027-03-01.
            const auto day_after = [](int y, int m, int d) {
                const platform::CivilDate next = platform::civil_date(platform::julian_day(y, m, d) + 1);
                return iso(next.year, next.month, next.day);
            };
            if (recurring) {
                const bool leapling = person.month == 2 && person.day == 29;
                // The repeating event starts on the day of birth itself, not in this year, and its
                // title is the bare name. For a birth on 29 February, BYMONTHDAY=-1 takes the last
                // day of February, while a plain yearly rule would find that date only in leap
                // years.
                expected += iso(person.year, person.month, person.day) + "|" +
                            day_after(person.year, person.month, person.day) + "|" + person.name + "|" + born +
                            "|TRANSPARENT|" + (leapling ? "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1" : "FREQ=YEARLY") +
                            alarm_text + "\n";
                continue;
            }
            for (int y = year; y <= last_year; ++y) {
                // A birthday on 29 February is kept on the 28th in a common year; all others keep
                // their day.
                const int day = person.month == 2 && person.day == 29 && !is_leap(y) ? 28 : person.day;
                // The rule is empty for an event of a single year, so the separator after
                // TRANSPARENT is followed directly by the alarm's text.
                expected += iso(y, person.month, day) + "|" + day_after(y, person.month, day) + "|" + person.name +
                            " (" + std::to_string(y - person.year) + ")|" + born + "|TRANSPARENT|" + alarm_text + "\n";
            }
        }
        EXPECT_EQ(read.output, expected);
    }
}

// Every card as "version|FN|family|given|additional|BDAY".
constexpr const char* kReadCards = R"(
import sys, vobject
for card in vobject.readComponents(open(sys.argv[1], encoding='utf-8', newline='').read()):
    name = card.n.value
    additional = name.additional if isinstance(name.additional, str) else ','.join(name.additional)
    print('|'.join([card.version.value, card.fn.value, name.family, name.given, additional, card.bday.value]))
)";

// Splits each name in the test itself and compares the result with what vobject finds in the card:
// the first word is the given name, the last the family name, and those between are additional
// names.
TEST(CalendarClients, PythonsVobjectReadsEveryCard) {
    if (!testing::python_has("vobject")) GTEST_SKIP() << "python3-vobject is not installed";
    const testing::InScratchDirectory scratch;
    write_exported_table();
    testing::write_bytes("read_cards.py", kReadCards);
    export_to("people.vcf", {"--vcf"});
    const CommandResult read = run_command("LC_ALL=C.UTF-8 " + testing::system_python() + " read_cards.py people.vcf");
    ASSERT_EQ(read.status, 0) << read.output;
    std::string expected;
    for (const ExportedPerson& person : exported_people()) {
        std::vector<std::string> words;
        for (std::size_t at = 0; at < person.name.size();) {
            // The limit to the name's size serves the last word, after which no blank is found;
            // the position then goes past the end and the loop stops.
            const std::size_t end = std::min(person.name.find(' ', at), person.name.size());
            words.push_back(person.name.substr(at, end - at));
            at = end + 1;
        }
        std::string additional;
        // Takes the words between the first and the last, joined with commas as the script joins a
        // list. "Maja Perić, dr. med.; ured" gives "Perić,,dr.,med.;", where the doubled comma is
        // the name's own and the joining one. Comparing at + 1 with the size avoids subtracting
        // from an unsigned number.
        for (std::size_t at = 1; at + 1 < words.size(); ++at) additional += (additional.empty() ? "" : ",") + words[at];
        // A name of one word is a given name, and its family name stays empty.
        const std::string family = words.size() > 1 ? words.back() : "";
        char bday[16];
        // Cards carry the date as eight digits without hyphens, 19800517 for 17 May 1980, which
        // fits the buffer with its closing zero.
        std::snprintf(bday, sizeof bday, "%04d%02d%02d", person.year, person.month, person.day);
        expected += "4.0|" + person.name + "|" + family + "|" + words.front() + "|" + additional + "|" + bday + "\n";
    }
    EXPECT_EQ(read.output, expected);
}

}  // namespace
}  // namespace kalendici::companion
