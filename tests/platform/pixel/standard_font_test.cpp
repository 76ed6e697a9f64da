/*
 * Builds small console fonts in memory, writes them to a scratch directory plain or gzipped, and
 * checks what read_standard_font and find_standard_font make of them. One list of entries,
 * kEntries, feeds three builders (PSF version 2, PSF version 1 and .hex text), so a single
 * parameterised test can expect the same glyphs from each format. The damaged fonts start from
 * those builders' bytes or from short .hex texts, and each must raise a FontError naming the file
 * and the cause. The search tests then check that candidates are tried in order and unusable ones
 * passed over.
 */
#include "platform/pixel/standard_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/current_directory.h"

namespace kalendici::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Fills the rows with consecutive values from the seed: 0x10 gives 0x10, 0x11 and so on to 0x1F in
// the sixteenth row. A swapped, shifted or missing row therefore changes the bitmap and fails a
// comparison.
GlyphBitmap pattern(std::uint8_t seed) {
    GlyphBitmap glyph{};
    for (std::size_t row = 0; row < glyph.size(); ++row) glyph[row] = static_cast<std::uint8_t>(seed + row);
    return glyph;
}

// One glyph of a test font: the characters it shows, and a multi-character sequence that
// must not give any of its characters this glyph.
struct FontEntry {
    GlyphBitmap glyph;
    std::vector<char32_t> characters;
    // Empty when the glyph has no sequence; the PSF builders then write no sequence marker.
    std::vector<char32_t> sequence;
};

// The seeds lie 0x20 apart, so sixteen-row bitmaps have no row value in common. No row is zero
// either, so none of them equals the blank glyph that stands for a missing character.
const GlyphBitmap kLetterA = pattern(0x10);
const GlyphBitmap kBlock = pattern(0x30);
const GlyphBitmap kAccented = pattern(0x50);
const GlyphBitmap kSecondA = pattern(0x70);
const GlyphBitmap kCombined = pattern(0x90);

// 'A'; one glyph for both the full block and the small square; 'e' only in a sequence with a
// combining accent; a second 'A' that must lose to the first; é, a two-byte UTF-8 character.
// clang-format off
const std::vector<FontEntry> kEntries = {
    {kLetterA, {U'A'}, {}},
    {kBlock, {U'\u2588', U'\u25A0'}, {}},
    {kCombined, {}, {U'e', U'\u0301'}},
    {kSecondA, {U'A'}, {}},
    {kAccented, {U'\u00E9'}, {}},
};
// clang-format on

void append_u32(Bytes& out, std::uint32_t value) {
    // Least significant byte first, as PSF stores its numbers: 32 becomes 20 00 00 00.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void append_u16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Encodes in one to three bytes, which covers characters up to U+FFFF; there is no four-byte form,
// so entries must stay below U+10000. U+00E9 gives C3 A9, and U+2588 gives E2 96 88.
void append_utf8(Bytes& out, char32_t character) {
    if (character < 0x80) {
        out.push_back(static_cast<std::uint8_t>(character));
    } else if (character < 0x800) {
        out.push_back(static_cast<std::uint8_t>(0xC0 | character >> 6));
        out.push_back(static_cast<std::uint8_t>(0x80 | (character & 0x3F)));
    } else {
        out.push_back(static_cast<std::uint8_t>(0xE0 | character >> 12));
        out.push_back(static_cast<std::uint8_t>(0x80 | (character >> 6 & 0x3F)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (character & 0x3F)));
    }
}

// The header is the magic number and seven 32-bit fields, 32 bytes in all, which puts the flags at
// offset 12, the height at 24 and the width at 28. The bitmaps follow, and the Unicode table
// starts at 32 + 16 * entries. The damaged cases patch and cut at these offsets, so a change of
// layout here must be carried over to them.
Bytes psf2_font(const std::vector<FontEntry>& entries) {
    Bytes out = {0x72, 0xB5, 0x4A, 0x86};
    append_u32(out, 0);   // version
    append_u32(out, 32);  // header size
    append_u32(out, 1);   // flags: Unicode table
    append_u32(out, static_cast<std::uint32_t>(entries.size()));
    append_u32(out, 16);  // bytes per glyph
    append_u32(out, 16);  // height
    append_u32(out, 8);   // width
    for (const FontEntry& entry : entries) out.insert(out.end(), entry.glyph.begin(), entry.glyph.end());
    for (const FontEntry& entry : entries) {
        for (const char32_t character : entry.characters) append_utf8(out, character);
        if (!entry.sequence.empty()) {
            // 0xFE opens a sequence and 0xFF ends the glyph's list. Neither byte occurs in UTF-8,
            // so they cannot be mistaken for part of a character.
            out.push_back(0xFE);
            for (const char32_t character : entry.sequence) append_utf8(out, character);
        }
        out.push_back(0xFF);
    }
    return out;
}

// Version 1 always holds 256 glyphs: the entries, then blank ones without characters.
Bytes psf1_font(const std::vector<FontEntry>& entries) {
    // Two magic bytes, the mode, whose value 2 announces a Unicode table, and the glyph height.
    // Damaged cases overwrite the last two at indices 2 and 3.
    Bytes out = {0x36, 0x04, 0x02, 16};
    for (std::size_t index = 0; index < 256; ++index) {
        const GlyphBitmap glyph = index < entries.size() ? entries[index].glyph : GlyphBitmap{};
        out.insert(out.end(), glyph.begin(), glyph.end());
    }
    for (std::size_t index = 0; index < 256; ++index) {
        if (index < entries.size()) {
            for (const char32_t character : entries[index].characters)
                append_u16(out, static_cast<std::uint16_t>(character));
            if (!entries[index].sequence.empty()) {
                // The 16-bit counterparts of version 2's markers: 0xFFFE opens a sequence, 0xFFFF
                // below ends the list.
                append_u16(out, 0xFFFE);
                for (const char32_t character : entries[index].sequence)
                    append_u16(out, static_cast<std::uint16_t>(character));
            }
        }
        // Blank glyphs need their terminator too: the table has no index, so a list belongs to a
        // glyph only by its position.
        append_u16(out, 0xFFFF);
    }
    return out;
}

// Two digits a row, high half first, so sixteen rows give the 32 digits of an 8-pixel-wide glyph.
std::string hex_bitmap(const GlyphBitmap& glyph) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t row : glyph) {
        text += kDigits[row >> 4];
        text += kDigits[row & 0x0F];
    }
    return text;
}

// The same font as .hex lines (sequences have no form there), and a wide 'B' that is skipped.
Bytes unifont_hex(const std::vector<FontEntry>& entries) {
    std::string text;
    for (const FontEntry& entry : entries) {
        // One line per character, so the block's bitmap is written twice. An entry with only a
        // sequence yields no line.
        for (const char32_t character : entry.characters) {
            char code[16];
            std::snprintf(code, sizeof code, "%04X:", static_cast<unsigned>(character));
            text += code + hex_bitmap(entry.glyph) + "\n";
        }
    }
    // 64 digits are twice the length of an 8x16 bitmap. The line ends in CR LF, so the reader must
    // also cope with that ending instead of refusing the file.
    text += "0042:" + std::string(64, 'F') + "\r\n";
    return Bytes(text.begin(), text.end());
}

std::filesystem::path write_file(const std::filesystem::path& file, const Bytes& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before its path is returned.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

std::filesystem::path write_gzip(const std::filesystem::path& file, const Bytes& bytes) {
    const gzFile output = gzopen(file.string().c_str(), "wb");
    gzwrite(output, bytes.data(), static_cast<unsigned>(bytes.size()));
    // Closing writes out the remaining compressed data and the gzip trailer; without it the file
    // would be incomplete.
    gzclose(output);
    return file;
}

struct FormatCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::function<Bytes(const std::vector<FontEntry>&)> build;
    bool gzip;
};

class FontFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FontFormat, FindsEachCodeThroughTheUnicodeTable) {
    const testing::InScratchDirectory scratch;
    const Bytes bytes = GetParam().build(kEntries);
    const std::filesystem::path file =
        GetParam().gzip ? write_gzip(scratch.path() / "font.gz", bytes) : write_file(scratch.path() / "font", bytes);

    const StandardFont font = read_standard_font(file);

    EXPECT_EQ(font.glyph('A'), kLetterA) << "the first glyph of a character wins";
    // The lookup takes one-byte codes while the font lists Unicode characters: 0xDB must lead to
    // U+2588, 0xFE to U+25A0 and 0x82 to U+00E9.
    EXPECT_EQ(font.glyph(0xDB), kBlock);
    EXPECT_EQ(font.glyph(0xFE), kBlock);
    EXPECT_EQ(font.glyph(0x82), kAccented);
    EXPECT_FALSE(font.has_glyph('e')) << "a character inside a sequence is not mapped";
    EXPECT_FALSE(font.has_glyph('B'));
    EXPECT_EQ(font.glyph('B'), GlyphBitmap{}) << "a missing character is blank";
    // Counts codes that have a glyph, not bitmaps: 'A', 0xDB, 0xFE and 0x82. The two block codes
    // share one bitmap yet count twice, while the second 'A' and the sequence add nothing.
    EXPECT_EQ(font.glyph_count(), 4);
}

INSTANTIATE_TEST_SUITE_P(
    StandardFont, FontFormat,
    ::testing::Values(FormatCase{"psf2", psf2_font, false}, FormatCase{"psf2_gzip", psf2_font, true},
                      FormatCase{"psf1", psf1_font, false}, FormatCase{"psf1_gzip", psf1_font, true},
                      FormatCase{"hex", unifont_hex, false}, FormatCase{"hex_gzip", unifont_hex, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct DamagedCase {
    const char* name;
    std::function<Bytes()> build;
    // Text that must appear somewhere in the error message, not the whole message.
    const char* cause;
};

// Replaces one byte of a good font; the offset must lie inside it. For the header's numbers this
// is the lowest byte, enough to turn height 16 into 8. At 32 + 16 * 5 = 112 it hits the table's
// first character, where 0xC3 is then followed by 0xFF instead of a continuation byte.
Bytes psf2_with(std::size_t offset, std::uint8_t value) {
    Bytes bytes = psf2_font(kEntries);
    bytes[offset] = value;
    return bytes;
}

// Keeps the first bytes of its own copy. Keeping 32 + 40 leaves the header and two and a half
// glyphs; dropping a version 2 font's last byte removes only the final 0xFF.
Bytes cut(Bytes bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

// clang-format off
const DamagedCase kDamaged[] = {
    {"psf2 without a Unicode table", [] { return psf2_with(12, 0); }, "no Unicode table"},
    {"psf2 of 8-row glyphs", [] { return psf2_with(24, 8); }, "not 8x16"},
    {"psf2 of 9-pixel glyphs", [] { return psf2_with(28, 9); }, "not 8x16"},
    {"psf2 with fewer glyphs than it counts", [] { return cut(psf2_font(kEntries), 32 + 40); }, "truncated glyph data"},
    {"psf2 with its table cut short", [] { const Bytes all = psf2_font(kEntries); return cut(all, all.size() - 1); },
     "truncated Unicode table"},
    {"psf2 with a broken UTF-8 character", [] { return psf2_with(32 + 16 * kEntries.size(), 0xC3); }, "malformed UTF-8"},
    {"psf2 header cut short", [] { return cut(psf2_font(kEntries), 20); }, "truncated PSF header"},
    {"psf1 without a Unicode table", [] { Bytes b = psf1_font(kEntries); b[2] = 0; return b; }, "no Unicode table"},
    {"psf1 of 14-row glyphs", [] { Bytes b = psf1_font(kEntries); b[3] = 14; return b; }, "not 16"},
    {"psf1 with its table cut short", [] { const Bytes all = psf1_font(kEntries); return cut(all, all.size() - 3); },
     "truncated Unicode table"},
    {"hex line without a colon", [] { const std::string t = "0041:" + std::string(32, '0') + "\n0042\n"; return Bytes(t.begin(), t.end()); },
     "malformed .hex line 2"},
    {"hex bitmap of the wrong length", [] { const std::string t = "0041:00FF\n"; return Bytes(t.begin(), t.end()); },
     "malformed .hex line 1"},
    {"hex bitmap that is not hexadecimal", [] { const std::string t = "0041:" + std::string(32, 'G') + "\n"; return Bytes(t.begin(), t.end()); },
     "malformed .hex line 1"},
};
// clang-format on

TEST(StandardFont, RefusesADamagedOrUnsuitableFileNamingIt) {
    const testing::InScratchDirectory scratch;
    for (const DamagedCase& damaged : kDamaged) {
        SCOPED_TRACE(damaged.name);
        // Each case reuses the name; opening the stream truncates the file, so nothing of a longer
        // earlier case remains.
        const std::filesystem::path file = write_file(scratch.path() / "damaged", damaged.build());
        try {
            read_standard_font(file);
            ADD_FAILURE() << "read without error";
        } catch (const FontError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(damaged.cause), std::string::npos) << message;
        }
    }
}

TEST(StandardFont, RefusesAMissingFile) {
    const testing::InScratchDirectory scratch;
    EXPECT_THROW(read_standard_font(scratch.path() / "absent.psf"), FontError);
}

TEST(StandardFontSearch, FindsNothingWithoutCandidates) {
    EXPECT_FALSE(find_standard_font(std::span<const std::filesystem::path>{}).has_value());
}

// The third candidate is well formed, but its only character, U+4E00, has no one-byte code, so it
// must be passed over like a damaged file. The last one also has an 'A', with another bitmap,
// which shows whether the search stopped at the first usable font.
TEST(StandardFontSearch, SkipsMissingAndDamagedFilesForTheFirstUsableOne) {
    const testing::InScratchDirectory scratch;
    // clang-format off
    const std::vector<std::filesystem::path> candidates = {
        scratch.path() / "absent.psf.gz",
        write_file(scratch.path() / "damaged.psf", cut(psf2_font(kEntries), 40)),
        write_file(scratch.path() / "no-code-page-glyphs.psf", psf2_font({{kLetterA, {U'\u4E00'}, {}}})),
        write_file(scratch.path() / "usable.psf", psf2_font(kEntries)),
        write_file(scratch.path() / "later.psf", psf2_font({{kSecondA, {U'A'}, {}}})),
    };
    // clang-format on

    const std::optional<StandardFont> font = find_standard_font(candidates);

    // Ends the test here when nothing was found, since the next line dereferences the optional.
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->glyph('A'), kLetterA);
}

// A file of zero bytes must count as unusable, not as a font without glyphs, and the search
// reports this by an empty result, not an exception.
TEST(StandardFontSearch, FindsNothingWhenNoCandidateIsUsable) {
    const testing::InScratchDirectory scratch;
    const std::vector<std::filesystem::path> candidates = {scratch.path() / "absent.hex",
                                                           write_file(scratch.path() / "empty.hex", {})};
    EXPECT_FALSE(find_standard_font(candidates).has_value());
}

}  // namespace
}  // namespace kalendici::platform
