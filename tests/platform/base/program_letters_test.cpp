// The program's letters in Unicode and back: the ten Croatian letters and their codes, code page
// 437 above them, and what the 7-bit convention cannot store.
#include "platform/base/program_letters.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/cp437.h"

namespace kalendici::platform {
namespace {

TEST(ProgramLetters, StoredNamesReadAsUnicode) {
    EXPECT_EQ(utf8_of_program_text("\\ur|ica ^a~i}"), "Đurđica Čačić");
    EXPECT_EQ(utf8_of_program_text("@eljko [imi} `{"), "Željko Šimić žš");
    // Bytes of code page 437 that a keyboard typed into the entry mode.
    EXPECT_EQ(utf8_of_program_text("Ren\x82"), "René");
}

// Every byte, alone and in a run of all 256, as its character in UTF-8 (code page 437 takes up
// to three octets), after what the text already holds.
TEST(ProgramLetters, EveryByteAppendsItsCharacter) {
    std::string all_bytes;
    std::string expected = "kept: ";
    for (int byte = 0; byte < 256; ++byte) {
        all_bytes += static_cast<char>(byte);
        std::string one;
        append_utf8(one, character_of_program_byte(static_cast<std::uint8_t>(byte)));
        EXPECT_EQ(utf8_of_program_text(std::string(1, static_cast<char>(byte))), one) << byte;
        expected += one;
    }
    std::string out = "kept: ";
    append_utf8_of_program_text(out, all_bytes);
    EXPECT_EQ(out, expected);
}

TEST(ProgramLetters, SevenBitBytesOfCharacters) {
    struct Case {
        char32_t character;
        std::optional<char> byte;
    };
    const Case cases[] = {
        {U'Č', '^'},
        {U'č', '~'},
        {U'Ć', ']'},
        {U'ć', '}'},
        {U'Đ', '\\'},
        {U'đ', '|'},
        {U'Š', '['},
        {U'š', '{'},
        {U'Ž', '@'},
        {U'ž', '`'},
        {U'a', 'a'},
        {U'Z', 'Z'},
        {U' ', ' '},
        {U'-', '-'},
        {U'.', '.'},
        // The codes of the letters stand for the letters: the characters themselves have no byte.
        {U'[', std::nullopt},
        {U'@', std::nullopt},
        {U'~', std::nullopt},
        {U'|', std::nullopt},
        // Outside the 7-bit set, though code page 437 has some of them.
        {U'é', std::nullopt},
        {U'ß', std::nullopt},
        {U'\t', std::nullopt},
        {U'\x7F', std::nullopt},
        {U'€', std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<std::uint32_t>(c.character));
        EXPECT_EQ(seven_bit_byte_of(c.character), c.byte);
    }
}

}  // namespace
}  // namespace kalendici::platform
