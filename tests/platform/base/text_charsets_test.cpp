// The character sets read by our own tables, byte for byte as Python's codecs read them (an
// independent implementation of the same published mappings), their names, and UTF-16 that
// comes in pieces, with its pairs and its faults.
#include "platform/base/text_charsets.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/base/cp437.h"
#include "support/peer_programs.h"

namespace kalendici::platform {
namespace {

// Pairs one of our sets with the name under which Python knows the same mapping.
struct SingleByteSet {
    TextCharset charset;
    const char* python_codec;
};

// Only sets in which a byte is a whole character belong here, since the test decodes each byte
// alone; UTF-8 is therefore absent.
constexpr SingleByteSet kSets[] = {
    {TextCharset::windows_1250, "cp1250"},
    {TextCharset::iso_8859_2, "iso8859_2"},
    {TextCharset::windows_1252, "cp1252"},
    {TextCharset::iso_8859_1, "latin_1"},
    {TextCharset::iso_8859_15, "iso8859_15"},
    {TextCharset::cp852, "cp852"},
    {TextCharset::ascii, "ascii"},
};

TEST(TextCharsets, EveryByteIsTheCharacterPythonReadsInIt) {
    // Python is the reference here, so without a working one the test is skipped, not failed.
    if (testing::run_command(testing::system_python() + " -c pass").status != 0) GTEST_SKIP() << "no python3";
    for (const SingleByteSet& set : kSets) {
        SCOPED_TRACE(set.python_codec);
        // A line a byte: its character's number, or - where the set gives it none.
        const testing::CommandResult listed = testing::run_command(
            testing::system_python() + " -c \"\nfor b in range(256):\n    try: print(ord(bytes([b]).decode('" +
            set.python_codec + "')))\n    except UnicodeDecodeError: print('-')\"");
        ASSERT_EQ(listed.status, 0) << listed.output;
        std::istringstream lines(listed.output);
        std::string line;
        for (int byte = 0; byte < 256 && std::getline(lines, line); ++byte) {
            const std::optional<char32_t> ours = character_of_byte(set.charset, static_cast<std::uint8_t>(byte));
            // Byte 8A in windows_1250 is Š, U+0160, so both sides say "352"; byte 80 in ascii has
            // no character, so both say "-".
            EXPECT_EQ(ours ? std::to_string(*ours) : "-", line) << "byte " << byte;
        }
    }
}

// The function appends, hence the clear() between the cases. A bad byte makes it return false but
// does not stop it: the byte is left out and the rest is still converted.
TEST(TextCharsets, TextIsTurnedIntoUtf8AndABadByteIsSaid) {
    std::string out;
    EXPECT_TRUE(append_utf8_of_text(out, TextCharset::windows_1250, "\x8A\x9A \xC8\xE8 \xC6\xE6 \x8E\x9E \xD0\xF0"));
    EXPECT_EQ(out, "Šš Čč Ćć Žž Đđ");
    out.clear();
    EXPECT_TRUE(append_utf8_of_text(out, TextCharset::iso_8859_2, "\xA9\xB9\xAE\xBE"));
    EXPECT_EQ(out, "ŠšŽž");
    out.clear();
    EXPECT_TRUE(append_utf8_of_text(out, TextCharset::cp852, "\xAC\x9F\xE6\xE7"));
    EXPECT_EQ(out, "ČčŠš");
    out.clear();
    EXPECT_FALSE(append_utf8_of_text(out, TextCharset::windows_1250, "a\x81z"));
    EXPECT_EQ(out, "az");
    out.clear();
    // C5 opens a two-byte character but a space follows, so C5 alone is dropped and two spaces
    // meet. The encoded surrogate ED A0 80 goes as a whole, leaving the space before it.
    EXPECT_FALSE(append_utf8_of_text(out, TextCharset::utf8, "Ana \xC5 Babi\xC4\x87 \xED\xA0\x80"));
    EXPECT_EQ(out, "Ana  Babić ");
    out.clear();
    EXPECT_FALSE(append_utf8_of_text(out, TextCharset::ascii, "caf\xE9"));
    EXPECT_EQ(out, "caf");
}

// Case, hyphens and underscores do not matter in these spellings, and a name that is unknown or
// empty gives no set.
TEST(TextCharsets, NamesAsProgramsWriteThem) {
    EXPECT_EQ(charset_named("UTF-8"), TextCharset::utf8);
    EXPECT_EQ(charset_named("utf8"), TextCharset::utf8);
    EXPECT_EQ(charset_named("Windows-1250"), TextCharset::windows_1250);
    EXPECT_EQ(charset_named("CP1250"), TextCharset::windows_1250);
    EXPECT_EQ(charset_named("iso_8859-2"), TextCharset::iso_8859_2);
    EXPECT_EQ(charset_named("Latin2"), TextCharset::iso_8859_2);
    EXPECT_EQ(charset_named("IBM852"), TextCharset::cp852);
    EXPECT_EQ(charset_named("US-ASCII"), TextCharset::ascii);
    EXPECT_EQ(charset_named("latin-9"), TextCharset::iso_8859_15);
    EXPECT_EQ(charset_named("Shift_JIS"), std::nullopt);
    EXPECT_EQ(charset_named(""), std::nullopt);
    // Walks the enumerators by number from 0 to cp852, so a set added after cp852 is reached only
    // if this bound moves with it.
    for (int set = 0; set <= static_cast<int>(TextCharset::cp852); ++set) {
        const auto charset = static_cast<TextCharset>(set);
        EXPECT_EQ(charset_named(name_of_charset(charset)), charset) << name_of_charset(charset);
    }
}

TEST(TextCharsets, Utf16InPiecesOfAnySize) {
    // "Đurđa 𝄞" in both byte orders, the clef a pair of surrogates.
    const std::string little(
        "\x10\x01u\0r\0\x11\x01"
        "a\0 \0\x34\xD8\x1E\xDD",
        16);
    std::string big;
    // Swaps the two bytes of every unit to get the big-endian form; the length is even, so at + 1
    // stays inside.
    for (std::size_t at = 0; at < little.size(); at += 2) big.append({little[at + 1], little[at]});
    for (const auto& [bytes, big_endian] : {std::pair{little, false}, std::pair{big, true}}) {
        // From single bytes to all 16 at once: pieces of 1 cut every unit in half, pieces of 2
        // part the clef's two surrogates, and pieces of 3 do both at changing places. The decoder
        // has to carry the rest over to the next append().
        for (std::size_t piece = 1; piece <= bytes.size(); ++piece) {
            Utf16Decoder decoder(big_endian);
            std::string out;
            for (std::size_t at = 0; at < bytes.size(); at += piece) decoder.append(out, bytes.substr(at, piece));
            decoder.finish(out);
            EXPECT_EQ(out, "Đurđa 𝄞") << "pieces of " << piece;
        }
    }
    // A half of a pair alone, and a last byte without its pair, are marked.
    Utf16Decoder decoder(false);
    std::string out;
    // The length is given because the text holds zero bytes. The units are a, a high surrogate
    // alone, b, a low surrogate alone, and then the single byte "c".
    decoder.append(out, std::string("a\0\x34\xD8"
                                    "b\0\x1E\xDD"
                                    "c",
                                    9));
    // Only here is it certain that no partner for the last byte will come, so its mark is added
    // now. FF occurs in no UTF-8 text and cannot be taken for a character.
    decoder.finish(out);
    EXPECT_EQ(out,
              "a\xFF"
              "b\xFF\xFF");
}

}  // namespace
}  // namespace kalendici::platform
