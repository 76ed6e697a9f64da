/*
 * Checks the text routines for names and dates in which Croatian letters stand at the places of
 * ASCII signs, such as { for the small and [ for the capital form of one letter. Tables of input
 * and expected output go through trimming, case mapping, capitalising of names and the date in
 * words. CROUPPER also serves as the measure for the two croupper_ comparisons, and CROLOWER
 * prepares typed names for HRTOKUPP.
 */
#include "toolkit/croatian_text.h"

#include <gtest/gtest.h>

namespace kalendici::toolkit {
namespace {

struct TextCase {
    std::string input;
    std::string expected;
};

TEST(CroUpperLower, TrimAndMapTheCroatianLetters) {
    const TextCase upper[] = {
        {"  {uma  ", "[UMA"},
        {"~edo {imi}", "^EDO [IMI]"},
        {"`aba |ak", "@ABA \\AK"},
        {"\t", ""},
        {"  \t\r\n ana", "ANA"},
        {"ana\t", "ANA\t"},          // a tab at the end stays
        {" \t ", ""},                // a blank string trims to nothing
        {"\xE9t\x82", "\xE9T\x82"},  // bytes above 0x7F pass through
        {"", ""},
    };
    for (const TextCase& c : upper) EXPECT_EQ(CROUPPER(c.input), c.expected) << c.input;

    const TextCase lower[] = {
        {"  {uma  ", "{uma"}, {"^EDO [IMI]", "~edo {imi}"}, {"@ABA \\AK", "`aba |ak"},
        {"\t", ""},           {"\xC9T\x90", "\xC9t\x90"},
    };
    for (const TextCase& c : lower) EXPECT_EQ(CROLOWER(c.input), c.expected) << c.input;
}

TEST(TrimBlanks, TakesOffOuterSpacesOnly) {
    const TextCase cases[] = {
        {"  Ana Horvat  ", "Ana Horvat"}, {"    ", ""}, {"", ""}, {"\tAna ", "\tAna"}, {"A  B", "A  B"}};
    for (const TextCase& c : cases) EXPECT_EQ(trim_blanks(c.input), c.expected) << c.input;
}

TEST(CroUpperComparison, AgreesWithComparingTheCroupperTexts) {
    // The pairs cover blanks, inner spaces and prefixes: "ana horvatova" begins with "ANA HORVAT"
    // without being equal to it, and every text begins with the empty one. The \xE9 stands in a
    // literal of its own because the a after it would be read as one more hex digit.
    const char* texts[] = {"",
                           " ",
                           "  ana horvat  ",
                           "Ana Horvat",
                           "ANA  HORVAT",
                           "\t{imi}",
                           "[IMI]",
                           "ana\t",
                           "ana horvatova",
                           "\xE9"
                           "ana",
                           "a"};
    for (const char* text : texts)
        for (const char* other : texts) {
            // Only the second argument is converted beforehand; the comparisons take the first as
            // it was typed.
            const std::string upper = CROUPPER(other);
            EXPECT_EQ(croupper_equals(text, upper), CROUPPER(text) == upper) << text << " / " << other;
            EXPECT_EQ(croupper_begins_with(text, upper), CROUPPER(text).starts_with(upper)) << text << " / " << other;
        }
}

// Extra spaces shift the words. In "ana  maria  horvat" the doubled space uses up the second
// place, so maria stays small and one space is lost, while the later doubled space stays. In " ana
// horvat" the leading space goes, and ana gets no capital.
TEST(Hrtokupp, CapitalisesTheFirstTheSecondAndTheLastWord) {
    const TextCase cases[] = {
        {"", ""},
        {"a", "A"},
        {"ana", "Ana"},
        {"ana horvat", "Ana Horvat"},
        {"ana maria horvat", "Ana Maria Horvat"},
        {"ana marija ivana horvat", "Ana Marija ivana Horvat"},
        {"ana  horvat", "Ana Horvat"},
        {"ana  maria  horvat", "Ana maria  Horvat"},
        {"ana horvat ", "Ana Horvat "},
        {" ana", "Ana"},
        {" ana horvat", "ana Horvat"},
        {"{imi} ~uka", "[imi} ^uka"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(HRTOKUPP(c.input), c.expected) << c.input;
}

TEST(Hrtokupp, NormalisesTypedNamesWithCrolower) {
    const TextCase cases[] = {
        {"ANA MARIA HORVAT      ", "Ana Maria Horvat"},
        {"  ivan  horvat", "Ivan Horvat"},
        {"^EDOMIR {ANTI]", "^edomir [anti}"},
        {"  MARKO IVAN PETAR HORVAT", "Marko Ivan petar Horvat"},
    };
    // CROLOWER goes first: it takes off the outer blanks that would shift the words and makes the
    // letters small, so that the only capitals left are those HRTOKUPP sets. PETAR, a third word
    // of four, ends as petar.
    for (const TextCase& c : cases) EXPECT_EQ(HRTOKUPP(CROLOWER(c.input)), c.expected) << c.input;
}

TEST(Crodatum, WritesTheDateInWords) {
    struct DateCase {
        // The values run year, month, day, weekday, with Sunday as 0: {1998, 3, 4, 3} is
        // Wednesday, 4 March 1998.
        platform::LocalTime today;
        const char* expected;
    };
    const DateCase cases[] = {
        {{1998, 3, 4, 3}, "Srijeda, 4. o`ujka 1998."},
        {{2000, 1, 1, 6}, "Subota, 1. sije~nja 2000."},
        {{1999, 12, 31, 5}, "Petak, 31. prosinca 1999."},
        // A date of each month and each weekday.
        {{2026, 2, 9, 1}, "Ponedjeljak, 9. velja~e 2026."},
        {{2026, 4, 14, 2}, "Utorak, 14. travnja 2026."},
        {{2026, 5, 21, 4}, "^etvrtak, 21. svibnja 2026."},
        {{2026, 6, 7, 0}, "Nedjelja, 7. lipnja 2026."},
        {{2026, 7, 15, 3}, "Srijeda, 15. srpnja 2026."},
        {{2026, 8, 28, 5}, "Petak, 28. kolovoza 2026."},
        {{2026, 9, 12, 6}, "Subota, 12. rujna 2026."},
        {{2026, 10, 26, 1}, "Ponedjeljak, 26. listopada 2026."},
        {{2026, 11, 19, 4}, "^etvrtak, 19. studenoga 2026."},
    };
    for (const DateCase& c : cases) EXPECT_EQ(CRODATUM(c.today), c.expected);
}

}  // namespace
}  // namespace kalendici::toolkit
