// The character set of the plain lines: read from the locale names of the environment, in
// POSIX's order, and the code page's text written in it.
#include "platform/base/plain_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "support/scoped_environment.h"

namespace kalendici::platform {
namespace {

using Kind = PlainCharset::Kind;

// A default PlainCharset is the expected answer for UTF-8 and for names that settle no other set.
// Otherwise the name is kept as the locale spells it, from the dot up to any "@":
// "hr_HR.ibm-437@euro" gives "ibm-437", while "hr_HR.@euro" has nothing there and gives the
// default.
TEST(PlainOutput, ALocaleNamesItsCharacterSetHoweverItIsSpelt) {
    struct NameCase {
        const char* locale;
        PlainCharset charset;
    };
    // clang-format off
    const NameCase cases[] = {
        {"C.UTF-8", {}},           {"C.utf8", {}},          {"hr_HR.UTF-8", {}},      {"en_US.UTF8", {}},
        {"sr_RS.UTF-8@latin", {}}, {"de_DE.utf-8", {}},     {"UTF-8", {}},            {"", {}},
        // No character set, or ASCII, which UTF-8 holds.
        {"C", {}},                 {"POSIX", {}},           {"hr_HR", {}},            {"hr_HR.@euro", {}},
        {"en_US.ANSI_X3.4-1968", {}},
        {"en_US.US-ASCII", {}},    {"C.ascii", {}},
        // The code page itself.
        {"en_US.CP437", {Kind::cp437, "CP437"}},    {"hr_HR.IBM437", {Kind::cp437, "IBM437"}},
        {"hr_HR.ibm-437@euro", {Kind::cp437, "ibm-437"}},
        // Every other set is converted to.
        {"hr_HR.ISO-8859-2", {Kind::converted, "ISO-8859-2"}}, {"en_US.UTF-16", {Kind::converted, "UTF-16"}},
        {"ru_RU.KOI8-R", {Kind::converted, "KOI8-R"}},
    };
    // clang-format on
    for (const NameCase& c : cases) EXPECT_EQ(charset_of_locale(c.locale), c.charset) << c.locale;
}

// A null pointer stands for a variable that is not set, which differs from the empty string in the
// LC_ALL row. In the third row LC_ALL's UTF-8 wins although both other variables name CP437.
TEST(PlainOutput, TheFirstLocaleVariableThatIsSetDecides) {
    struct VariablesCase {
        const char* name;
        const char* all;
        const char* ctype;
        const char* lang;
        Kind kind;
    };
    // clang-format off
    const VariablesCase cases[] = {
        {"LANG alone", nullptr, nullptr, "hr_HR.CP437", Kind::cp437},
        {"LC_CTYPE before LANG", nullptr, "C.CP437", "hr_HR.ISO-8859-2", Kind::cp437},
        {"LC_ALL before both", "C.UTF-8", "C.CP437", "C.CP437", Kind::utf8},
        {"an empty LC_ALL counts as unset", "", nullptr, "C.ISO-8859-2", Kind::converted},
        {"a locale not installed still names its codeset", nullptr, nullptr, "xx_XX.CP437", Kind::cp437},
        {"nothing set", nullptr, nullptr, nullptr, Kind::utf8},
    };
    // clang-format on
    for (const VariablesCase& c : cases) {
        // All three variables are given in every case, also the unset ones, so the locale of
        // whoever runs the tests cannot decide a result. They last for one turn of the loop.
        const kalendici::testing::ScopedVariable all("LC_ALL", c.all), ctype("LC_CTYPE", c.ctype), lang("LANG", c.lang);
        EXPECT_EQ(plain_charset().kind, c.kind) << c.name;
    }
}

// The input is code page 437, and the "}" stays a brace in every set: encode_plain does not read
// it as a Croatian letter.
TEST(PlainOutput, TheTextIsWrittenInTheSetWithAQuestionMarkForWhatItLacks) {
    // "slijede}ih ■ ┌─ é" in code page 437.
    const std::string_view text = "slijede}ih \xFE \xDA\xC4 \x82";
    struct EncodingCase {
        PlainCharset charset;
        std::string expected;
    };
    // One question mark stands for one character, not for one byte of its UTF-8 form. ISO-8859-2
    // has é (E9) but no square or box lines, so three marks appear; KOI8-R has those three (94,
    // 82, 80) but no é.
    const EncodingCase cases[] = {
        {{}, "slijede}ih \xE2\x96\xA0 \xE2\x94\x8C\xE2\x94\x80 \xC3\xA9"},
        {{Kind::cp437, "CP437"}, std::string(text)},
        {{Kind::converted, "ISO-8859-2"}, "slijede}ih ? ?? \xE9"},
        {{Kind::converted, "KOI8-R"}, "slijede}ih \x94 \x82\x80 ?"},
        // A set the system cannot convert to still gets the ASCII.
        {{Kind::converted, "NO-SUCH-SET"}, "slijede}ih ? ?? ?"},
    };
    for (const EncodingCase& c : cases) EXPECT_EQ(encode_plain(c.charset, text), c.expected) << c.charset.name;
}

// Unlike encode_plain, encode_message takes UTF-8. A byte that is not well-formed UTF-8 passes
// through unchanged in every set, so it never becomes a question mark.
TEST(PlainOutput, AMessageIsWrittenInTheSetAndAFileNamesOwnBytesStay) {
    // "\xB9" is no UTF-8: a file name's "š" in ISO-8859-2, written as it is.
    const std::string_view text =
        "\xB9"
        "ab.dbf se ne može sažeti: ćđ Č €";
    struct EncodingCase {
        PlainCharset charset;
        std::string expected;
    };
    // The literals are split after a hex escape where the next letter is a hex digit: written
    // together, "\xBE" and "e" would be read as one longer escape. In ISO-8859-2 only the euro
    // sign is lacking; code page 437 lacks all five of the last characters.
    const EncodingCase cases[] = {
        {{}, std::string(text)},
        {{Kind::cp437, "CP437"},
         "\xB9"
         "ab.dbf se ne mo?e sa?eti: ?? ? ?"},
        {{Kind::converted, "ISO-8859-2"},
         "\xB9"
         "ab.dbf se ne mo\xBE"
         "e sa\xBE"
         "eti: \xE6\xF0 \xC8 ?"},
        {{Kind::converted, "NO-SUCH-SET"},
         "\xB9"
         "ab.dbf se ne mo?e sa?eti: ?? ? ?"},
    };
    for (const EncodingCase& c : cases) EXPECT_EQ(encode_message(c.charset, text), c.expected) << c.charset.name;
}

TEST(PlainOutput, AnErrorMessageGoesToStandardErrorInTheLocalesSet) {
    const kalendici::testing::ScopedVariable all("LC_ALL", "hr_HR.ISO-8859-2"), ctype("LC_CTYPE", nullptr),
        lang("LANG", nullptr);
    // A temporary file takes the place of descriptor 2 while the message is written, because the
    // bytes themselves are to be compared.
    std::FILE* captured = std::tmpfile();
    ASSERT_NE(captured, nullptr);
    // Keeps the real standard error so that it can be put back before anything else is reported.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(::fileno(captured), STDERR_FILENO);
    write_error_message("Kalendic.dbf je zauzet: koristi ga drugi program; đ");
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // The buffer is longer than the expected line, and the resize below cuts it to the count that
    // read() returns. The seek is needed because both descriptors share one file offset, which the
    // message has moved to its end.
    std::string written(100, '\0');
    ::lseek(::fileno(captured), 0, SEEK_SET);
    written.resize(static_cast<std::size_t>(::read(::fileno(captured), written.data(), written.size())));
    std::fclose(captured);
    // The "kalendic: " in front and the line end come from write_error_message; đ is F0 in
    // ISO-8859-2.
    EXPECT_EQ(written, "kalendic: Kalendic.dbf je zauzet: koristi ga drugi program; \xF0\n");
}

}  // namespace
}  // namespace kalendici::platform
