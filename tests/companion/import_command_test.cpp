// kalendici import on real files: the fixtures of every address book into a real Kalendic.dbf,
// read back by python3-dbfread and the other dBASE readers; the report; --dry-run and
// --update; bad input, a table in use and mistakes of the command line leaving the table as it
// was; an export imported back; and imports killed at any moment.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "birthdays/birthday_table.h"
#include "companion/export_fixture.h"
#include "support/birthday_file.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/peer_readers.h"
#include "support/pty_session.h"
#include "support/table_files.h"

namespace kalendici::companion {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;

// The tests work in a scratch directory, so the books are found from the source directory that the
// build passes in.
const fs::path kBooks = KALENDICI_SOURCE_DIR "/tests/companion/address_books";

// The table as python3-dbfread reads it: NAME|YYYY-MM-DD a line, the names as stored bytes.
std::string dbfread_view() {
    // The script is given the bare file name, so it reads the table of the current directory; the
    // caller must already be in its scratch directory.
    const testing::CommandResult read =
        testing::run_command(testing::system_python() + " " KALENDICI_SOURCE_DIR
                                                        "/tests/birthdays/peer_tables.py read dbfread Kalendic.dbf");
    // A script that fails is reported without ending the test; its output is returned all the same
    // and compared by the caller.
    EXPECT_EQ(read.status, 0) << read.output;
    return read.output;
}

// Compares the table as our own code reads it with what each outside reader makes of it. Missing
// readers are a failure and not a skip, so the check cannot silently drop out of a test run.
void expect_peers_agree() {
    if (!testing::peer_readers_installed()) {
        ADD_FAILURE() << "the peer readers are not installed";
        return;
    }
    const std::string ours = testing::our_view();
    const auto theirs = testing::peer_views();
    // The views and kPeerReaders are matched by index, so both must keep the same order; otherwise
    // a difference is put down to the wrong reader.
    for (std::size_t i = 0; i < theirs.size(); ++i) EXPECT_EQ(theirs[i], ours) << testing::kPeerReaders[i];
}

// The copy gives the books short relative paths, and the reports repeat the paths as given, so the
// expected texts can name "books/..." wherever the sources are.
void copy_books() { fs::copy(kBooks, "books", fs::copy_options::recursive); }

// The directory stands for its .vcf files, which the report lists in the order of their names. The
// .csv files beside them are not taken from it, so they are named one by one and follow in the
// order of the arguments.
std::vector<std::string> every_book() {
    return {"import", "books", "books/google.csv", "books/outlook.csv", "books/plain.csv", "books/thunderbird.csv"};
}

TEST(ImportCommand, TheAddressBooksOfEveryProgramGoIntoANewTableWithAReportOfEachFile) {
    testing::InScratchDirectory directory;
    copy_books();
    const ProgramRun run = run_kalendici(every_book());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    // The totals add up from the files: 3 + 2 + 1 + 2 + 2 + 1 + 1 + 2 + 1 = 15 added, and 2 + 5 +
    // 1 + 1 + 1 + 1 = 11 skipped. The two contacts without a birthday are in neither sum. A name
    // met twice keeps its first contact, here the Ana Horvat of evolution.vcf, and the later one
    // is reported with the place of the first. A skipped contact does not change the status, which
    // stays 0.
    EXPECT_EQ(run.output,
              "books/android.vcf\n"
              "  dodano: 3\n"
              "  preskočeno, ime je dulje od 36 znakova: 1\n"
              "    redak 8: Dragica Đurđić Vrlo Dugog Imena Koje Se Prelama\n"
              "  preskočeno, takav datum ne postoji: 1\n"
              "    redak 29: Nepostojeci Datum (29.02.1999)\n"
              "books/evolution.vcf\n"
              "  dodano: 2\n"
              "  bez rođendana: 1\n"
              "books/google.vcf\n"
              "  dodano: 1\n"
              "  preskočeno, ime je već ranije u uvozu: 1\n"
              "    redak 30: Ana Horvat (prvi put: books/evolution.vcf, redak 1)\n"
              "  preskočeno, ime ima znak koji tablica ne može spremiti: 1\n"
              "    redak 19: Иван Петров (znak U+0418)\n"
              "  preskočeno, rođendan bez godine: 1\n"
              "    redak 1: Dario Novak (07.07.)\n"
              "  preskočeno, rođendan se ne čita kao jedan datum: 1\n"
              "    redak 13: Ante Dvosmislen\n"
              "  preskočeno, datum je u budućnosti: 1\n"
              "    redak 25: Buduci Rodjendan (01.01.2999)\n"
              "books/ios.vcf\n"
              "  dodano: 2\n"
              "  preskočeno, rođendan bez godine: 1\n"
              "    redak 10: Ema Jurić (30.05.)\n"
              "books/thunderbird.vcf\n"
              "  dodano: 2\n"
              "  preskočeno, rođendan bez godine: 1\n"
              "    redak 9: Lucija Šarić (30.12.)\n"
              "books/google.csv\n"
              "  dodano: 1\n"
              "  preskočeno, rođendan bez godine: 1\n"
              "    redak 4: Nika Kralj (03.03.)\n"
              "books/outlook.csv\n"
              "  dodano: 1\n"
              "  bez rođendana: 1\n"
              "books/plain.csv\n"
              "  dodano: 2\n"
              "books/thunderbird.csv\n"
              "  dodano: 1\n"
              "  preskočeno, rođendan bez godine: 1\n"
              "    redak 3: Vesna Lah (02.04.)\n"
              "Ukupno: dodano 15, promijenjen datum rođenja 0, preskočeno 11.\n");
    // The rows stand in the order of the import, the three of android.vcf first and the one of
    // thunderbird.csv last. The table keeps Croatian letters as single ASCII characters: } is ć, {
    // is š, ~ is č, ^ is Č, @ is Ž, and the backslash is Đ.
    EXPECT_EQ(dbfread_view(),
              "@eljko ^uli}|1985-03-01\n"
              "Iva Babi}|1990-02-28\n"
              "Petar Prijestupni|2000-02-29\n"
              "Ana Horvat|1980-05-17\n"
              "Ivo Kova~|1950-12-31\n"
              "Tena Horvat|1983-05-17\n"
              "Marko Mari}|1988-11-03\n"
              "Sean O'brien|1970-06-01\n"
              "Maja Peri}|1997-01-01\n"
              "Jurgen Muller|1975-01-09\n"
              "Goran Babi}|1979-10-10\n"
              "Stjepan Radi}|1971-06-11\n"
              "Kre{imir \\akovi}|1993-02-01\n"
              "Hrvoje  Vukovi}|2001-02-28\n"
              "Zoran ^op|1966-09-21\n");
    expect_peers_agree();
    // The table is what kalendic reads: the reminder's people come from it.
    const ProgramRun list = run_kalendici({"list", "--tsv", "--date", "2026-05-16", "3"});
    // The columns are the date, the days until it, the age and the name. From 16 May 2026 the 17th
    // is one day away, and 1980 and 1983 give the ages 46 and 43. The other people have no
    // birthday within the three days.
    EXPECT_EQ(list.status, 0) << list.errors;
    EXPECT_EQ(list.output, "2026-05-17\t1\t46\tAna Horvat\n2026-05-17\t1\t43\tTena Horvat\n");
}

TEST(ImportCommand, ATrialRunChangesNothingAndListsEveryContact) {
    testing::InScratchDirectory directory;
    copy_books();
    // Ana Horvat is in the table with another date, so the trial has one contact to skip and one
    // to add.
    const std::vector<testing::Person> people = {{"Ana Horvat", testing::born(1970, 1, 1)}};
    testing::write_birthday_table(people);
    const std::string before = testing::read_bytes("Kalendic.dbf");
    const ProgramRun run = run_kalendici({"import", "--dry-run", "books/evolution.vcf"});
    ASSERT_EQ(run.status, 0) << run.errors;
    // A trial names the contacts it would add and those without a birthday, where a real import
    // gives just their number.
    EXPECT_EQ(run.output,
              "books/evolution.vcf\n"
              "  dodalo bi se: 1\n"
              "    redak 13: Ivo Kovač (31.12.1950)\n"
              "  preskočeno, ime je već u tablici: 1\n"
              "    redak 1: Ana Horvat (17.05.1980)\n"
              "  bez rođendana: 1\n"
              "    redak 20: Bez Rođendana\n"
              "Probni uvoz (--dry-run), tablica nije promijenjena: dodalo bi se 1, promijenio bi se datum rođenja 0, "
              "preskočilo bi se 1.\n");
    // The bytes are compared, not the people, so a table rewritten with the same content but
    // another header would fail too.
    EXPECT_EQ(testing::read_bytes("Kalendic.dbf"), before);
    // Into no table at all, a trial makes none.
    fs::remove("Kalendic.dbf");
    EXPECT_EQ(run_kalendici({"import", "--dry-run", "books"}).status, 0);
    EXPECT_FALSE(fs::exists("Kalendic.dbf"));
}

TEST(ImportCommand, NamesInTheTableAreSkippedWhateverTheCaseOrWithUpdateGetTheImportedDate) {
    testing::InScratchDirectory directory;
    copy_books();
    // One name differs from the book in case and in date, the other agrees in both once its
    // letters are decoded. Together they tell a changed date from one that is already right.
    const std::vector<testing::Person> people = {{"ANA HORVAT", testing::born(1970, 1, 1)},
                                                 {"Ivo Kova~", testing::born(1950, 12, 31)}};
    testing::write_birthday_table(people);
    ProgramRun run = run_kalendici({"import", "books/evolution.vcf"});
    ASSERT_EQ(run.status, 0) << run.errors;
    // Without --update both are skipped, even Ivo Kovač, whose date is the same. This leaves the
    // table as it was for the second run, which starts from the same two people.
    EXPECT_EQ(run.output,
              "books/evolution.vcf\n"
              "  dodano: 0\n"
              "  preskočeno, ime je već u tablici: 2\n"
              "    redak 1: Ana Horvat (17.05.1980)\n"
              "    redak 13: Ivo Kovač (31.12.1950)\n"
              "  bez rođendana: 1\n"
              "Ukupno: dodano 0, promijenjen datum rođenja 0, preskočeno 2.\n");
    run = run_kalendici({"import", "--update", "books/evolution.vcf"});
    ASSERT_EQ(run.status, 0) << run.errors;
    // With --update a contact whose date already agrees has a line of its own and is not counted
    // as skipped, so the total says 0.
    EXPECT_EQ(run.output,
              "books/evolution.vcf\n"
              "  dodano: 0\n"
              "  promijenjen datum rođenja: 1\n"
              "    redak 1: Ana Horvat (01.01.1970 → 17.05.1980)\n"
              "  već u tablici s istim datumom: 1\n"
              "  bez rođendana: 1\n"
              "Ukupno: dodano 0, promijenjen datum rođenja 1, preskočeno 0.\n");
    // The name stays as it was stored; only the date is the imported one.
    EXPECT_EQ(dbfread_view(), "ANA HORVAT|1980-05-17\nIvo Kova~|1950-12-31\n");
    expect_peers_agree();
}

TEST(ImportCommand, BadInputStopsTheImportWithItsFileAndLineAndTheTableStaysAsItWas) {
    testing::InScratchDirectory directory;
    copy_books();
    const std::vector<testing::Person> people = {{"Ana Horvat", testing::born(1970, 1, 1)}};
    testing::write_birthday_table(people);
    const std::string before = testing::read_bytes("Kalendic.dbf");
    // Apart from the missing END:VCARD this card is a good new person, so an import that saved
    // what it had read so far would change the table.
    testing::write_bytes("truncated.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Novi Unos\r\nBDAY:19900707\r\n");
    // The length is given because the text holds zero bytes, at which a plain C string would end:
    // 13 + 1 + 3 + 2 + 1 = 20. The literal is split after \x7f, or the E of "ELF" would be read as
    // one more hexadecimal digit.
    testing::write_bytes("binary.vcf", std::string("BEGIN:VCARD\r\n\x7f"
                                                   "ELF\0\0\x01",
                                                   20));
    testing::write_bytes("latin2.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ana Babi\xE6\r\nEND:VCARD\r\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // In the first and last case the good books come before the bad file. None of their people may
    // reach the table, so the whole input has to be read before anything is written.
    const Case cases[] = {
        {{"import", "books", "truncated.vcf"},
         "kalendici: truncated.vcf, redak 1: kartica nema END:VCARD; tablica je nepromijenjena\n"},
        {{"import", "binary.vcf"},
         "kalendici: binary.vcf, redak 2: binarna datoteka (bajt 0), a ne tekst; tablica je "
         "nepromijenjena\n"},
        {{"import", "latin2.vcf"},
         "kalendici: latin2.vcf, redak 3: tekst nije ispravan UTF-8; tablica je nepromijenjena\n"},
        {{"import", "books", "missing.vcf"}, "kalendici: missing.vcf se ne može otvoriti: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = run_kalendici(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments.back();
        EXPECT_EQ(run.errors, c.message);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(testing::read_bytes("Kalendic.dbf"), before) << c.arguments.back();
    }
    // Nothing but the table and the input files is there, so the failed runs left no working file
    // behind.
    EXPECT_EQ(testing::directory_entries("."),
              (std::vector<std::string>{"Kalendic.dbf", "binary.vcf", "books", "latin2.vcf", "truncated.vcf"}));
}

TEST(ImportCommand, ATableInUseGetsTheEntryModesMessageAndMistakesOfTheCommandLineStatus2) {
    testing::InScratchDirectory directory;
    copy_books();
    const std::vector<testing::Person> people = {{"Ana Horvat", testing::born(1970, 1, 1)}};
    testing::write_birthday_table(people);
    const std::string before = testing::read_bytes("Kalendic.dbf");
    {
        // Held as the entry mode holds it.
        birthdays::BirthdayTable held = birthdays::BirthdayTable::open_and_order();
        // held is not used again, but it has to live until the end of this block: it keeps the
        // table open while the other program tries to import. The arguments are good, so the
        // status is 1 and not 2.
        const ProgramRun run = run_kalendici({"import", "books"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, "kalendici: Kalendic.dbf je zauzet: koristi ga drugi program\n");
    }
    const ProgramRun no_input = run_kalendici({"import"});
    EXPECT_EQ(no_input.status, 2);
    EXPECT_EQ(no_input.errors, "kalendici: kalendici import traži barem jednu datoteku ili direktorij\n");
    const ProgramRun charset = run_kalendici({"import", "--charset", "klingon", "books"});
    EXPECT_EQ(charset.status, 2);
    // The message goes on with the other known character sets, so just its beginning is looked
    // for.
    EXPECT_NE(charset.errors.find("opcija --charset ne poznaje skup znakova klingon; poznati su: UTF-8"),
              std::string::npos)
        << charset.errors;
    const ProgramRun help = run_kalendici({"import", "--help"});
    EXPECT_EQ(help.status, 0);
    // The usage text must start the output, hence the comparison of the position with 0.
    EXPECT_EQ(help.output.rfind("Uporaba: kalendici import [--dry-run] [--update] [--charset SKUP]", 0), 0u);
    EXPECT_NE(run_kalendici({"--help"}).output.find("  import    rođendani iz imenika"), std::string::npos);
    EXPECT_EQ(testing::read_bytes("Kalendic.dbf"), before);
}

TEST(ImportCommand, AnExportedAddressBookImportsBackIntoAnEmptyTableAsTheSamePeople) {
    testing::InScratchDirectory directory;
    // Names as the add dialog stores them, in the letters the table keeps.
    const std::vector<testing::Person> people = {
        {"Ana Horvat", testing::born(1980, 12, 26)},         {"Petar Prijestupni", testing::born(2000, 2, 29)},
        {"Iva Babi}", testing::born(1990, 2, 28)},           {"@eljko ^uli}", testing::born(1985, 3, 1)},
        {"Maja Peri}, dr. Med.", testing::born(1997, 1, 1)}, {"Ivo Kova~", testing::born(1950, 12, 31)},
        {"Kre{imir \\akovi}", testing::born(1900, 1, 1)},    {"Ana Marija ivi} Horvat", testing::born(1969, 5, 31)},
    };
    testing::write_birthday_table(people);
    // The view taken before the export is the measure for both imports. It holds names, dates and
    // the order of the rows, so people who come back in another order would fail as well.
    const std::string exported = dbfread_view();
    ProgramRun run = run_kalendici({"export", "--vcf", "--output", "people.vcf"});
    ASSERT_EQ(run.status, 0) << run.errors;
    fs::remove("Kalendic.dbf");
    // An empty table, then no table at all: the people come back either way.
    testing::write_birthday_table({});
    // The names put the card format to work: a comma that has to be escaped and read back, four
    // words that are split into given, additional and family names, and most of the letters the
    // table stores in its own way.
    run = run_kalendici({"import", "people.vcf"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(dbfread_view(), exported);
    fs::remove("Kalendic.dbf");
    run = run_kalendici({"import", "people.vcf"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(dbfread_view(), exported);
    expect_peers_agree();
    // Imported a second time, everyone is there already.
    run = run_kalendici({"import", "people.vcf"});
    // The number is that of all the people above, so each of them is recognised by the name that
    // the first import stored.
    EXPECT_NE(run.output.find("preskočeno, ime je već u tablici: 8"), std::string::npos) << run.output;
}

// Cards of `count` people, "Uvezena Osoba N", each as Android writes one.
void write_many_cards(const fs::path& file, int first, int count) {
    std::ofstream out(file, std::ios::binary);
    // The numbers run from first to first + count - 1. Files written with ranges that do not
    // overlap hold different people, so no card is skipped as a repeated name.
    for (int number = first; number < first + count; ++number) {
        // The date is put together so that it exists for any number: years 1930 to 2019, months 01
        // to 09, days 10 to 18. Number 1 gives 1931-02-11, number 30000 gives 1960-04-13.
        out << "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Osoba " << number << ";Uvezena;;;\r\nFN:Uvezena Osoba " << number
            << "\r\nTEL;CELL:+38591" << number << "\r\nBDAY:" << 1930 + number % 90 << "-0" << 1 + number % 9 << "-1"
            << number % 9 << "\r\nEND:VCARD\r\n";
    }
}

// Starts an import and returns at once with its process id; the caller has to wait for it.
pid_t start_import(const std::string& cards) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Just the child comes here. Its output is thrown away, and execl returns only if the
        // program could not be started; _exit then ends the child before it can run on as a second
        // copy of the test.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execl(KALENDICI_COMPANION, "kalendici", "import", cards.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

TEST(ImportCommand, AnImportKilledAtAnyMomentLeavesTheOldTableOrTheNewOneWithEveryPerson) {
    testing::InScratchDirectory directory;
    constexpr int kPeople = 20'000;
    constexpr int kCards = 30'000;
    write_many_cards("cards.vcf", 1, kCards);
    // The numbered people must not share names with the cards, since the size after a whole import
    // is expected to be the full sum of 50,000.
    testing::write_numbered_people(kPeople);
    const std::string old_table = testing::read_bytes("Kalendic.dbf");

    // How long a whole import takes here: the kills land before, within and after it.
    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(start_import("cards.vcf"), &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto whole =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    ASSERT_EQ(birthdays::BirthdayTable::open().size(), kPeople + kCards);

    // The seed goes into the trace, so a failure shows the value with which the same delays can be
    // drawn again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    int old_seen = 0, new_seen = 0;
    for (int round = 1; round <= 25; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        // An earlier round may have finished its import, so each one starts again from the same
        // old bytes.
        testing::write_bytes("Kalendic.dbf", old_table);
        const pid_t pid = start_import("cards.vcf");
        // The delay runs from 0 to a quarter more than a whole import took: for 400 ms measured,
        // up to 500 ms. About one kill in five thus comes after that time. The + 1 lets the upper
        // end be drawn too. An import that has already ended keeps its process id until it is
        // waited for, so the kill cannot hit another process.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (whole.count() * 5 / 4 + 1)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        // The child has been waited for, so it no longer holds the table when this opens it.
        const long people = birthdays::BirthdayTable::open().size();
        ASSERT_TRUE(people == kPeople || people == kPeople + kCards) << people << " people";
        (people == kPeople ? old_seen : new_seen) += 1;
        if (people == kPeople) {
            // The right number of people is not enough for the old table: it must be the same
            // bytes, untouched by the import that was cut off.
            EXPECT_EQ(testing::read_bytes("Kalendic.dbf"), old_table);
        }
        // The readers look at the table as the kill left it, before open_and_order below has had a
        // chance to tidy up. This happens in rounds 5, 10, 15, 20 and 25.
        if (round % 5 == 0) expect_peers_agree();
        // A new file cut short by the kill is gone once the table is opened again.
        birthdays::BirthdayTable::open_and_order();
        EXPECT_EQ(testing::directory_entries("."), (std::vector<std::string>{"Kalendic.dbf", "cards.vcf"}));
    }
    // At least one kill must have come before the table was replaced, or the rounds would have
    // looked at finished imports alone.
    EXPECT_GT(old_seen, 0);
}

// Runs `kalendici import FILE` with files limited to `limit` bytes, as a full disk limits them;
// answers its status and what it wrote on standard error.
ProgramRun import_with_file_size_limit(const std::string& cards, rlim_t limit) {
    int pipe_fds[2];
    // Without a pipe there is no run, and the caller gets a result with nothing in it.
    if (::pipe(pipe_fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The limit is set in the child after the fork, so the test itself can go on writing files
        // of any size; it stays in force through execl.
        const rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::dup2(pipe_fds[1], STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::execl(KALENDICI_COMPANION, "kalendici", "import", cards.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipe_fds[1]);
    // The parent has closed its writing end, or read would wait for ever after the child is gone.
    // All output is read before waitpid, since a child blocked on a full pipe would never end.
    ProgramRun run;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
        run.errors.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An end by a signal gives -1. Passing the size limit raises SIGXFSZ, which ends a program by
    // default, so the status 1 expected below also shows that the import outlived it.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ImportCommand, AnImportTheDiskCannotTakeLeavesTheTableByteForByteAsItWas) {
    testing::InScratchDirectory directory;
    write_many_cards("cards.vcf", 1, 5'000);
    testing::write_numbered_people(2'000);
    const std::string before = testing::read_bytes("Kalendic.dbf");
    // The new table would be some 300 KB: the write stops half way.
    const ProgramRun run = import_with_file_size_limit("cards.vcf", 150'000);
    // The limit stops the new table, not the reading of the cards, so the message names
    // Kalendic.dbf and says that it is unchanged.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("kalendici: Kalendic.dbf"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("tablica je nepromijenjena"), std::string::npos) << run.errors;
    EXPECT_EQ(testing::read_bytes("Kalendic.dbf"), before);
    EXPECT_EQ(testing::directory_entries("."), (std::vector<std::string>{"Kalendic.dbf", "cards.vcf"}));
    // Without the limit the same import goes in whole.
    EXPECT_EQ(import_with_file_size_limit("cards.vcf", RLIM_INFINITY).status, 0);
    // The sum is 2,000 people from before and 5,000 cards; a person left behind by the failed
    // import would have made a card count as a repeated name.
    EXPECT_EQ(birthdays::BirthdayTable::open().size(), 7'000);
    expect_peers_agree();
}

// An import that takes longer than half a second (here its input comes through a pipe, half of
// it after a pause) shows how far it is on a terminal's standard error, and erases that line
// before the report.
TEST(ImportCommand, ALongImportShowsItsProgressOnATerminalAndErasesIt) {
    testing::InScratchDirectory directory;
    // The two halves are numbered 1 to 3000 and 3001 to 6000, which gives the 6000 added people of
    // the report.
    write_many_cards("first.vcf", 1, 3'000);
    write_many_cards("second.vcf", 3'001, 3'000);
    ASSERT_EQ(::mkfifo("cards.vcf", 0600), 0);
    platform::PtySession session(KALENDICI_COMPANION, {"import", "cards.vcf"});
    // Read and write: opening the pipe does not wait for the import to open it.
    const int pipe = ::open("cards.vcf", O_RDWR);
    // This end also stays open through the pause. If the writer went away between the two halves,
    // the import would take it for the end of the file; the close after the second half is what
    // ends its input.
    ASSERT_GE(pipe, 0);
    // A write to a pipe may take just a part of the bytes, so the loop goes on from where the last
    // one stopped. A failed ASSERT leaves this lambda, not the test.
    const auto send = [pipe](const std::string& file) {
        const std::string bytes = testing::read_bytes(file);
        for (std::size_t at = 0; at < bytes.size();) {
            const ssize_t written = ::write(pipe, bytes.data() + at, bytes.size() - at);
            ASSERT_GT(written, 0);
            at += static_cast<std::size_t>(written);
        }
    };
    send("first.vcf");
    // The 800 ms are longer than the half second after which progress is shown, and the second
    // half then gives the import more to read with that time already past.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    send("second.vcf");
    ::close(pipe);
    const std::optional<platform::ProgramEnd> end = session.wait_end();
    ASSERT_TRUE(end && !end->signalled && end->value == 0) << session.output();
    const std::string& output = session.output();
    // The sequence goes back to the start of the line and erases to its end, so each progress text
    // overwrites the one before it.
    const std::size_t progress = output.find("\r\x1b[Kuvoz: pročitano ");
    ASSERT_NE(progress, std::string::npos) << output;
    // The terminal turns each line end of the program into CR and LF, so the report is looked for
    // in that form.
    const std::size_t report = output.find("cards.vcf\r\n  dodano: 6000");
    ASSERT_NE(report, std::string::npos) << output;
    EXPECT_LT(progress, report);
    // The four characters are CR, ESC, [ and K, and they must stand directly before the report,
    // with no progress text in between.
    EXPECT_EQ(output.substr(report - 4, 4), "\r\x1b[K") << "the line is erased before the report";
    // The stream above keeps erased text, so the screen is checked as well: after the end none of
    // its 25 rows may show a rest of the progress line.
    for (int row = 0; row < 25; ++row) EXPECT_EQ(session.screen().row_text(row).find("uvoz:"), std::string::npos);
}

}  // namespace
}  // namespace kalendici::companion
