// The vCard and CSV readers on small inputs, case by case: what each form of a name and a
// birthday reads as, and the inputs they refuse, with the line they name; the names as the
// table stores them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "companion/imported_names.h"
#include "companion/input_lines.h"
#include "companion/read_contacts.h"
#include "platform/base/base_letters.h"
#include "platform/base/input_file.h"
#include "platform/base/program_letters.h"
#include "support/peer_programs.h"

namespace kalendici::companion {
namespace {

using Kind = ReadBirthday::Kind;

// "name|1980-05-17", "name|--05-17", "name|?" (unreadable), "name|" (none), a line a contact,
// each after its line number and a colon.
std::string shown(const ReadContact& contact) {
    // Makes a contact comparable as one string, so that a failed comparison of two lists shows
    // name, date and line at once.
    std::string text = std::to_string(contact.line) + ":" + contact.name + "|";
    const ReadBirthday& b = contact.birthday;
    char date[32];
    // A contact without a birthday adds nothing and ends in the bar, which keeps it apart from one
    // whose birthday could not be read.
    switch (b.kind) {
        case Kind::none: break;
        case Kind::date:
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", b.year, b.month, b.day);
            text += date;
            break;
        case Kind::no_year:
            std::snprintf(date, sizeof date, "--%02d-%02d", b.month, b.day);
            text += date;
            break;
        case Kind::unreadable: text += "?"; break;
    }
    return text;
}

// Holds both results side by side: contacts handed over before a refusal stay in the list, since
// each is added as it is read.
struct Outcome {
    std::vector<std::string> contacts;
    std::string error;  // the message, when the input was refused
};

// Feeds the bytes to the reader through a callback, as a file would be, and turns a refusal into
// text. The name given for messages is in.vcf for CSV inputs as well, so the reader has to tell
// the two kinds apart by their content.
Outcome read_text(const std::string& bytes, ReadingChoices choices = {}, std::size_t piece = 7) {
    std::size_t at = 0;
    // Small pieces, so that lines, marks and characters are cut between reads.
    InputLines lines(
        [&](char* into, std::size_t most) {
            // Gives the smallest of the room offered, the piece and what is left. At the end of
            // the bytes that is 0, which tells the reader that the input is finished.
            const std::size_t size = std::min({most, piece, bytes.size() - at});
            std::copy_n(bytes.data() + at, size, into);
            at += size;
            return size;
        },
        "in.vcf");
    Outcome outcome;
    try {
        read_contacts(lines, choices, [&](const ReadContact& contact) { outcome.contacts.push_back(shown(contact)); });
    } catch (const InputError& error) {
        // Only the reader's own refusal is caught; any other exception leaves the function and
        // fails the test.
        outcome.error = error.what();
    }
    return outcome;
}

std::string card(const std::string& lines) { return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n"; }

// The contacts are written as shown() gives them, and the first field only labels a failure.
struct ReaderCase {
    const char* what;
    std::string input;
    std::vector<std::string> contacts;
};

// Carries one input to the test below; a new form of input needs just a new entry in the list, not
// a new test.
class Readers : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(Readers, ReadTheContactsAsTheyAreMeant) {
    const ReaderCase& c = GetParam();
    // With single bytes every CR LF and every character of more than one byte is cut, with three
    // bytes the cuts fall at shifting places, and 4096 offers each of these inputs whole. The
    // result must not depend on the size.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
        const Outcome outcome = read_text(c.input, {}, piece);
        EXPECT_EQ(outcome.error, "") << c.what;
        EXPECT_EQ(outcome.contacts, c.contacts) << c.what << ", read in pieces of " << piece;
    }
}

// A month and a day that could change places are not guessed: 5/17/1980 and 17/5/1980 are both 17
// May, while 5/6/1980 is unreadable. A year of 0000, or 1604 marked as omitted, means no year. A
// CSV row is named by the line it starts on, so after a quoted field with a line end inside, the
// next row is 4 and not 3. Some literals are split because a digit after \0, or a letter such as
// "a" after \xC8, would otherwise be taken into the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, Readers,
    ::testing::Values(
        ReaderCase{"the date forms of BDAY",
                   card("FN:A\r\nBDAY:1980-05-17\r\n") + card("FN:B\r\nBDAY:19800517\r\n") +
                       card("FN:C\r\nBDAY;VALUE=DATE:1980-05-17\r\n") + card("FN:D\r\nBDAY:1980-05-17T10:30:00Z\r\n") +
                       card("FN:E\r\nBDAY:19800517T000000\r\n") + card("FN:F\r\nBDAY:--05-17\r\n") +
                       card("FN:G\r\nBDAY:--0517\r\n") + card("FN:H\r\nBDAY;X-APPLE-OMIT-YEAR=1604:1604-05-17\r\n") +
                       card("FN:I\r\nBDAY:1980\r\n") + card("FN:J\r\nBDAY:1980-05\r\n") +
                       card("FN:K\r\nBDAY:0000-05-17\r\n") + card("FN:L\r\n"),
                   {"1:A|1980-05-17", "6:B|1980-05-17", "11:C|1980-05-17", "16:D|1980-05-17", "21:E|1980-05-17",
                    "26:F|--05-17", "31:G|--05-17", "36:H|--05-17", "41:I|?", "46:J|?", "51:K|--05-17", "56:L|"}},
        ReaderCase{
            "birthdays as text",
            card("FN:A\r\nBDAY;VALUE=text:17. 5. 1980\r\n") + card("FN:B\r\nBDAY;VALUE=text:17.05.1980.\r\n") +
                card("FN:C\r\nBDAY;VALUE=text:5/17/1980\r\n") + card("FN:D\r\nBDAY;VALUE=text:17/5/1980\r\n") +
                card("FN:E\r\nBDAY;VALUE=text:5/6/1980\r\n") + card("FN:F\r\nBDAY;VALUE=text:May 17\\, 1980\r\n") +
                card("FN:G\r\nBDAY;VALUE=text:17. svibnja 1980.\r\n") + card("FN:H\r\nBDAY;VALUE=text:17. 5.\r\n") +
                card("FN:I\r\nBDAY;VALUE=text:17.5.80\r\n") + card("FN:J\r\nBDAY;VALUE=text:circa 1800\r\n") +
                card("FN:K\r\nBDAY;VALUE=text:1980/05/17\r\n") + card("FN:L\r\nBDAY:17.05.1980\r\n"),
            {"1:A|1980-05-17", "6:B|1980-05-17", "11:C|1980-05-17", "16:D|1980-05-17", "21:E|?", "26:F|1980-05-17",
             "31:G|1980-05-17", "36:H|--05-17", "41:I|?", "46:J|?", "51:K|1980-05-17", "56:L|1980-05-17"}},
        ReaderCase{
            "the three forms of folding and line ends of LF alone",
            "BEGIN:VCARD\nVERSION:3.0\nFN:Ana Hor\n vat\nBDAY:1980-\n\t05-17\nEND:VCARD\n"
            "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;ENCODING=QUOTED-PRINTABLE:Ivo=20Ko=\r\nva=C4=8D\r\nBDAY:19500101\r\n"
            "END:VCARD\r\n",
            {"1:Ana Horvat|1980-05-17", "8:Ivo Kovač|1950-01-01"}},
        ReaderCase{
            "quoted-printable, base64 and the character sets phones write",
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C4=8Culi=C4=87;=C5=BDeljko;;;\r\n"
            "BDAY:1985-03-01\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN;QUOTED-PRINTABLE;CHARSET=ISO-8859-2:=A9imi=E6;Ana;;;\r\n"
            "BDAY:1985-03-02\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=windows-1250:\x8Aime \xC8"
            "a\xE8i\xE6\r\nBDAY:1985-03-03\r\n"
            "END:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN;ENCODING=b;CHARSET=UTF-8:xb1lYmEgSnVyacSH\r\nBDAY:1985-03-04\r\n"
            "END:VCARD\r\n",
            {"1:Željko Čulić|1985-03-01", "6:Ana Šimić|1985-03-02", "11:Šime Čačić|1985-03-03",
             "16:Žeba Jurić|1985-03-04"}},
        ReaderCase{"FN first, else N's parts first name first; groups; escapes; a card within a card",
                   card("N:Horvat;Ana;Marija;dr.;\r\nBDAY:1980-05-17\r\n") +
                       card("FN:  \r\nN:Public;John;Quinlan,Paul;Mr.;Esq.\r\nBDAY:1980-05-17\r\n") +
                       card("item1.FN:Maja Perić\\, dr. med.\r\nitem1.BDAY:1997-01-01\r\n") +
                       card("FN:Vanjska\r\nAGENT:\r\nBEGIN:VCARD\r\nFN:Unutarnja\r\nBDAY:1900-01-01\r\nEND:VCARD\r\n"
                            "BDAY:1970-01-01\r\n"),
                   {"1:Ana Marija Horvat|1980-05-17", "6:John Quinlan Paul Public|1980-05-17",
                    "12:Maja Perić, dr. med.|1997-01-01", "17:Vanjska|1970-01-01"}},
        ReaderCase{"a byte-order mark, blank lines between cards, lower-case names of properties",
                   "\xEF\xBB\xBF\r\n\r\nbegin:vcard\r\nversion:4.0\r\nfn:Ana\r\nbday:19800517\r\nend:vcard\r\n\r\n",
                   {"3:Ana|1980-05-17"}},
        ReaderCase{"CSV of Google Contacts, the older export",
                   "Name,Given Name,Additional Name,Family Name,Birthday\r\n"
                   "Ana Horvat,Ana,,Horvat,1980-05-17\r\n,Ivo,,Kovač, --12-31\r\n\r\n",
                   {"2:Ana Horvat|1980-05-17", "3:Ivo Kovač|--12-31"}},
        ReaderCase{"CSV of Outlook: quotes, separators, line ends and quotes in a field",
                   "\"First Name\",\"Middle Name\",\"Last Name\",\"Notes\",\"Birthday\"\r\n"
                   "\"Ana\",\"\",\"Horvat\",\"a, \"\"b\"\"\r\nc\",\"17.5.1980\"\r\n"
                   "\"Ivo\",\"\",\"Kovač\",\"\",\"0/0/00\"\r\n",
                   {"2:Ana Horvat|1980-05-17", "4:Ivo Kovač|"}},
        ReaderCase{"CSV of Thunderbird, with semicolons",
                   "First Name;Last Name;Display Name;Birth Year;Birth Month;Birth Day\n"
                   "Ana;Horvat;;1980;5;17\nIvo;Kovač;Ivo K.;;12;31\nBez;Datuma;;;;\n",
                   {"2:Ana Horvat|1980-05-17", "3:Ivo K.|--12-31", "4:Bez Datuma|"}},
        ReaderCase{"name;dd.mm.yyyy with and without a header row",
                   "Ana Horvat;17.05.1980\nIvo Kovač;31.12.1950.\n",
                   {"1:Ana Horvat|1980-05-17", "2:Ivo Kovač|1950-12-31"}},
        ReaderCase{"name;dd.mm.yyyy with a header row and a comma in a name",
                   "Ime;Datum\nPerić, Maja;17.05.1980\n",
                   {"2:Perić, Maja|1980-05-17"}},
        ReaderCase{"name,dd.mm.yyyy", "Maja Perić,17.05.1980\n", {"1:Maja Perić|1980-05-17"}},
        ReaderCase{"UTF-16 with its mark, big endian",
                   std::string("\xFE\xFF\0A\0n\0a\0;\0"
                               "1\0"
                               "7\0.\0"
                               "5\0.\0"
                               "1\0"
                               "9\0"
                               "8\0"
                               "0\0\n",
                               28),
                   {"1:Ana|1980-05-17"}},
        ReaderCase{"UTF-16 with its mark, little endian",
                   std::string("\xFF\xFE", 2) + std::string("A\0n\0a\0;\0"
                                                            "1\0"
                                                            "7\0.\0"
                                                            "5\0.\0"
                                                            "1\0"
                                                            "9\0"
                                                            "8\0"
                                                            "0\0\n\0",
                                                            28),
                   {"1:Ana|1980-05-17"}}));

// An input that must be refused, and the part of the message that shows it was refused for the
// right reason and at the right line.
struct RefusedCase {
    const char* what;
    std::string input;
    std::string message;  // the end of the message
};

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, InputsThatAreNotWhatTheyClaimNameTheFileAndTheLine) {
    const RefusedCase& c = GetParam();
    // Large pieces, because one of the inputs is a line of the greatest length the reader takes
    // and more, which would need a great many reads of 7 bytes.
    const Outcome outcome = read_text(c.input, {}, 4096);
    // The seven characters are the input's name and the comma before the line.
    EXPECT_EQ(outcome.error.substr(0, 7), "in.vcf,") << c.what;
    // The text may stand anywhere in the message, so a case can stop before a limit's figure, as
    // the one for an overlong line does.
    EXPECT_NE(outcome.error.find(c.message), std::string::npos) << c.what << ": " << outcome.error;
}

// Makes that many short and valid lines, so that only their number can be the reason for the
// refusal.
std::string many_properties(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "NOTE:" + std::to_string(i) + "\r\n";
    return lines;
}

// What is wrong with a whole card, a missing end or too many properties, is named by the line the
// card begins on, and an open quote by the line its row begins on; a bad value is named by its own
// line. The binary input gives its length because a string built from the literal alone would end
// at the zero byte. In the last input the first row is proper UTF-8 beyond ASCII, so the stray
// byte in the second is refused and not read as windows-1250.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(
        RefusedCase{"a binary file", std::string("BEGIN:VCARD\r\nFN:A\0B\r\nEND:VCARD\r\n", 28),
                    "redak 2: binarna datoteka"},
        RefusedCase{"a card without its end", card("FN:A\r\n") + "BEGIN:VCARD\r\nFN:B\r\nBDAY:19800517\r\n",
                    "redak 5: kartica nema END:VCARD"},
        RefusedCase{"invalid UTF-8 in a name", card("FN:Ana \xC3(\r\n"), "redak 3: tekst nije ispravan UTF-8"},
        RefusedCase{"an unknown character set", card("FN;CHARSET=klingon:Ana\r\n"),
                    "redak 3: nepoznat skup znakova klingon"},
        RefusedCase{"a line longer than 4 MiB", card("NOTE:" + std::string(InputLines::kLongestLine, 'x') + "\r\n"),
                    "redak 3: redak je dulji od"},
        RefusedCase{"a card with 10,000 properties", card(many_properties(10'000)),
                    "redak 1: kartica ima više od 2000"},
        RefusedCase{"text after the cards", card("FN:A\r\n") + "Hello\r\n", "redak 5: tekst izvan kartice"},
        RefusedCase{"a CSV that no address book wrote", "a,b,c\n1,2,3\n", "redak 1: ni vCard ni poznati CSV"},
        RefusedCase{"a quote left open", "Ime;Datum\n\"Ana;17.05.1980\n", "redak 2: navodnici"},
        RefusedCase{"windows-1250 text in a UTF-8 CSV", "Ana Babić;17.05.1980\nIva \xE8;1.1.1990\n",
                    "redak 2: tekst nije ispravan UTF-8"}));

TEST(ReaderCharsets, ACsvWithoutMarkIsWindows1250UnlessItsTextIsUtf8OrAnotherSetIsNamed) {
    // A lone \xE6 before a semicolon cannot be UTF-8, so the text is read as windows-1250, where
    // that byte is ć.
    EXPECT_EQ(read_text("Ana Babi\xE6;17.05.1980\n").contacts, std::vector<std::string>{"1:Ana Babić|1980-05-17"});
    EXPECT_EQ(read_text("Ana Babić;17.05.1980\n").contacts, std::vector<std::string>{"1:Ana Babić|1980-05-17"});
    // The same letter is \x86 in CP852. Windows-1250 has another character there, so this file
    // reads properly only when the set is named.
    EXPECT_EQ(read_text("Ana Babi\x86;17.05.1980\n", {platform::TextCharset::cp852}).contacts,
              std::vector<std::string>{"1:Ana Babić|1980-05-17"});
    // A vCard 2.1 value without CHARSET= takes the named set; one of 3.0 is UTF-8 whatever is named.
    EXPECT_EQ(read_text("BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Ana Babi\xE6\r\nEND:VCARD\r\n",
                        {platform::TextCharset::windows_1250})
                  .contacts,
              std::vector<std::string>{"1:Ana Babić|"});
    // card() writes version 3.0, so the set named by the user does not apply, and the byte is
    // refused as broken UTF-8.
    EXPECT_NE(read_text(card("FN:Ana Babi\xE6\r\n"), {platform::TextCharset::windows_1250}).error, "");
}

// A case gives either a stored name or a problem; leaving out the problem means that the name is
// accepted.
struct NameCase {
    std::string given;   // UTF-8
    std::string stored;  // as the table stores it, in UTF-8; empty when it is refused
    StoredName::Problem problem = StoredName::Problem::none;
};

TEST(ImportedNames, AreStoredAsTheAddDialogStoresThemWithBaseLettersForTheRest) {
    using Problem = StoredName::Problem;
    // Only the first two words are capitalised, and the part after a hyphen becomes lower case. A
    // combining mark joins its letter where the table has the result, as with ć, and is dropped
    // otherwise, as with the n of Anna. The limit is 36 characters, counted after letters are
    // replaced: 34 letters and "ßß" are 36 as given but 38 once each ß is "ss", and so too long.
    const NameCase cases[] = {
        // The add dialog's capitalisation of the second word takes a blank away where the
        // word is a blank: an inner run is left as the dialog leaves it.
        {"  ana   HORVAT  ", "Ana  Horvat"},
        {"željko čulić", "Željko Čulić"},
        {"ivan ivo ivić horvat", "Ivan Ivo ivić Horvat"},
        {"José García", "Jose Garcia"},
        {"Jürgen Müller-Lüdenscheidt", "Jurgen Muller-ludenscheidt"},
        {"Strauß", "Strauss"},
        {"Łukasz Żółć", "Lukasz Zolć"},
        {"Ǆemal Ǉubić", "Džemal Ljubić"},
        {"Seán O’Brien", "Sean O'brien"},
        {"Ana\u00A0Horvat", "Ana Horvat"},
        {"Marko Mari"
         "c\u0301",
         "Marko Marić"},
        {"Ivan Peri"
         "c\u030C",
         "Ivan Perič"},
        {"Ann\u0308a", "Anna"},
        {"Иван Петров", "", Problem::unstorable},
        {"Ana [Horvat]", "", Problem::unstorable},
        {"Ana\tHorvat", "", Problem::unstorable},
        {"Ana 😀", "", Problem::unstorable},
        {"   ", "", Problem::empty},
        {std::string(36, 'a'), "A" + std::string(35, 'a')},
        {std::string(37, 'a'), "", Problem::too_long},
        {std::string(34, 'a') + "ßß", "", Problem::too_long},
    };
    for (const NameCase& c : cases) {
        const StoredName stored = stored_name_of(c.given);
        // The problem and the name are both checked for every case, so a refused name must also
        // come back empty and not half converted.
        EXPECT_EQ(stored.problem, c.problem) << c.given;
        // The stored name is in the table's own bytes and is turned back into UTF-8 for the
        // comparison.
        EXPECT_EQ(platform::utf8_of_program_text(stored.name), c.stored) << c.given;
    }
    // On a refusal the result also carries the character that could not be stored, here the first
    // one of the name.
    EXPECT_EQ(stored_name_of("Иван").character, U'И');
}

TEST(ImportedNames, TheBaseLettersTableIsOrderedAndGivesOnlyWhatTheTableStores) {
    // Every letter with marks of Latin-1 and Latin Extended-A has its base letters, each of
    // them ASCII or a Croatian letter; the Croatian letters themselves need none.
    for (char32_t c = 0xC0; c < 0x180; ++c) {
        // U+00D7 and U+00F7 are the multiplication and division signs, which lie among the letters
        // but are none. A character that has a byte of its own in the table is stored as it is, so
        // a replacement for it would be an error.
        if (c == 0xD7 || c == 0xF7 || platform::seven_bit_byte_of(c)) {
            EXPECT_TRUE(platform::base_letters_of(c).empty()) << static_cast<unsigned>(c);
            continue;
        }
        // One letter may give several, and each of them must have a byte in the table; otherwise
        // the replacement could not be stored either.
        const std::u32string_view letters = platform::base_letters_of(c);
        EXPECT_FALSE(letters.empty()) << static_cast<unsigned>(c);
        for (const char32_t letter : letters)
            EXPECT_TRUE(platform::seven_bit_byte_of(letter)) << static_cast<unsigned>(c);
    }
    // The loop shows only that the replacements can be stored, not that they are the right ones;
    // these few are checked by their value.
    EXPECT_EQ(platform::base_letters_of(U'ß'), U"ss");
    EXPECT_EQ(platform::base_letters_of(U'é'), U"e");
    EXPECT_EQ(platform::base_letters_of(U'ö'), U"o");
    EXPECT_TRUE(platform::base_letters_of(U'Ж').empty());
}

TEST(ShownText, ControlAndDirectionCharactersNeverReachTheTerminal) {
    // Each character taken out leaves exactly one question mark, however many bytes it had: U+202E
    // has three bytes, and \xC2\x9B is a single control character written in two. The rest of the
    // escape sequence stays as plain text, harmless without its first character.
    EXPECT_EQ(shown_text("Ana\x1b[2J\u202EHorvat\x7f\xC2\x9B"), "Ana?[2J?Horvat??");
    // A byte that is not UTF-8 is shown as a question mark too, and does not stop the text.
    EXPECT_EQ(shown_text("Ana \xFF"), "Ana ?");
    // The limit counts characters and not bytes: Ć takes two bytes, and still four letters are
    // shown. The ellipsis comes on top of the limit.
    EXPECT_EQ(shown_text("Ćiro Blažević", 4), "Ćiro…");
}

// The fixtures are cards as Evolution, Thunderbird, Android, iOS and Google Contacts write them.
TEST(VobjectAgreement, EveryCardOfTheFixturesReadsAsPython3VobjectReadsIt) {
    if (!testing::python_has("vobject")) GTEST_SKIP() << "python3-vobject is not installed";
    const std::filesystem::path books = KALENDICI_SOURCE_DIR "/tests/companion/address_books";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(books)) {
        if (entry.path().extension() != ".vcf") continue;
        ++files;
        // The script prints a line a card in the form of shown() without the line number, which
        // makes the two lists comparable one by one.
        const testing::CommandResult theirs =
            testing::run_command(testing::system_python() +
                                 " " KALENDICI_SOURCE_DIR "/tests/companion/vobject_cards.py " + entry.path().string());
        ASSERT_EQ(theirs.status, 0) << theirs.output;
        std::vector<std::string> their_lines;
        std::istringstream in(theirs.output);
        for (std::string line; std::getline(in, line);) their_lines.push_back(line);

        // The file is declared before the lines because the callback holds a reference to it and
        // reads from it for as long as cards are read.
        platform::InputFile file(entry.path());
        InputLines lines([&file](char* into, std::size_t most) { return file.read(into, most); },
                         entry.path().string());
        std::vector<std::string> ours;
        read_contacts(lines, {}, [&](const ReadContact& contact) {
            std::string line = shown(contact);
            // Cuts off the line number, which the script does not give. The first colon is the one
            // after the number, so a colon within the name stays.
            line = line.substr(line.find(':') + 1);
            // A birthday as text is vobject's text; what it reads as is ours to say.
            if (ours.size() < their_lines.size() && their_lines[ours.size()].ends_with("|text"))
                line = line.substr(0, line.rfind('|')) + "|text";
            // Added only here, at the end, since until then the size of the list is the index of
            // the current card in vobject's list. The size check above keeps that index in range
            // when more cards are read than vobject found, and the comparison below then reports
            // the difference.
            ours.push_back(line);
        });
        EXPECT_EQ(ours, their_lines) << entry.path();
    }
    // Without this the test would pass with nothing compared if the folder held no cards.
    EXPECT_GE(files, 5);
}

}  // namespace
}  // namespace kalendici::companion
