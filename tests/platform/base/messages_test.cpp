// The table of the program's own messages: values in their places, counts in the form the
// number takes, every text well-formed UTF-8.
#include "platform/base/messages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/base/utf8.h"
#include "support/current_directory.h"

namespace kalendici::platform {
namespace {

TEST(Messages, TheValuesTakeThePlacesInOrder) {
    EXPECT_EQ(message(Message::table_in_use, {"Kalendic.dbf"}), "Kalendic.dbf je zauzet: koristi ga drugi program");
    EXPECT_EQ(message(Message::table_no_new_file, {"a.dbf", "/tmp"}),
              "a.dbf se ne može sažeti: u /tmp se ne može napraviti nova datoteka");
    // A value holding "{}" is a value, not a place for the next one.
    EXPECT_EQ(message(Message::table_damaged, {"{}.dbf", "nema polja"}), "{}.dbf je oštećen: nema polja");
    // A place without a value stays empty; a value without a place is left out.
    EXPECT_EQ(message(Message::table_damaged, {"a.dbf"}), "a.dbf je oštećen: ");
    EXPECT_EQ(message(Message::no_fields, {"unused"}), "nema polja");
}

TEST(Messages, AByteCountTakesTheFormItsNumberAsks) {
    struct CountCase {
        std::uint64_t count;
        const char* text;
    };
    const CountCase cases[] = {
        {0, "0 bajtova"},   {1, "1 bajt"},      {2, "2 bajta"},       {4, "4 bajta"},       {5, "5 bajtova"},
        {11, "11 bajtova"}, {12, "12 bajtova"}, {14, "14 bajtova"},   {21, "21 bajt"},      {22, "22 bajta"},
        {25, "25 bajtova"}, {101, "101 bajt"},  {111, "111 bajtova"}, {112, "112 bajtova"}, {1002, "1002 bajta"},
    };
    for (const CountCase& c : cases) EXPECT_EQ(byte_count(c.count), c.text) << c.count;
}

TEST(Messages, EveryTextIsWellFormedUtf8) {
    for (int id = 0; id <= static_cast<int>(Message::table_memory_locked); ++id) {
        const std::string text = message(static_cast<Message>(id));
        ASSERT_FALSE(text.empty()) << id;
        for (std::size_t at = 0; at < text.size();) {
            const Utf8Step step = utf8_step(text, at);
            ASSERT_TRUE(step.valid) << id << ": " << text;
            at += step.length;
        }
    }
}

TEST(Utf8, EachStepIsOneCharacterOrOneStrayByte) {
    struct StepCase {
        std::string_view text;
        char32_t character;
        std::size_t length;
        bool valid;
    };
    const StepCase cases[] = {
        {"a", U'a', 1, true},
        {"\xC4\x8D", U'č', 2, true},
        {"\xE2\x82\xAC", U'€', 3, true},
        {"\xF0\x9F\xAE\x80", U'\U0001FB80', 4, true},
        {"\xB9", 0xB9, 1, false},  // ISO-8859-2 "š"
        {"\xC4", 0xC4, 1, false},  // cut short
        {"\xC4"
         "a",
         0xC4, 1, false},                      // not followed by a continuation byte
        {"\xC0\xAF", 0xC0, 1, false},          // an overlong "/"
        {"\xED\xA0\x80", 0xED, 1, false},      // a surrogate
        {"\xF4\x90\x80\x80", 0xF4, 1, false},  // past U+10FFFF
    };
    for (const StepCase& c : cases) {
        const Utf8Step step = utf8_step(c.text, 0);
        EXPECT_EQ(step.character, c.character) << c.text;
        EXPECT_EQ(step.length, c.length) << c.text;
        EXPECT_EQ(step.valid, c.valid) << c.text;
    }
}

// A name typed as an argument (UTF-8 text) names that file: on Windows a path made from a
// std::string would read it in a code page ("RoÄ‘endani").
TEST(Utf8, AFileNameGivenAsTextNamesThatFile) {
    const testing::InScratchDirectory scratch;
    const std::string name =
        "Ro\xC4\x91"
        "endani \xC4\x8D.png";
    std::ofstream(scratch.path() / path_of_utf8(name)) << "x";
    const std::vector<std::string> names = testing::directory_entries(scratch.path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names.front(), name);
}

}  // namespace
}  // namespace kalendici::platform
