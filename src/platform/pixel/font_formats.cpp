#include "platform/pixel/font_formats.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/little_endian.h"
#include "platform/pixel/standard_font.h"

namespace kalendici::platform {

namespace {

constexpr std::uint8_t kPsf1Magic[] = {0x36, 0x04};
constexpr std::uint8_t kPsf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};

constexpr std::uint8_t kPsf1Mode512 = 0x01;
constexpr std::uint8_t kPsf1ModeHasTable = 0x02;
constexpr std::uint8_t kPsf1ModeHasSequences = 0x04;
constexpr std::uint16_t kPsf1StartSequence = 0xFFFE;
constexpr std::uint16_t kPsf1EndGlyph = 0xFFFF;

constexpr std::uint32_t kPsf2HasUnicodeTable = 0x01;
constexpr std::uint8_t kPsf2StartSequence = 0xFE;
constexpr std::uint8_t kPsf2EndGlyph = 0xFF;

bool starts_with(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

GlyphBitmap glyph_at(std::span<const std::uint8_t> bytes, std::size_t offset) {
    GlyphBitmap glyph{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), kGlyphHeight, glyph.begin());
    return glyph;
}

// Gives the character its glyph unless an earlier glyph already has it.
void map_character(UnicodeGlyphs& glyphs, char32_t character, const GlyphBitmap& glyph) {
    glyphs.try_emplace(character, glyph);
}

UnicodeGlyphs parse_psf1(std::span<const std::uint8_t> file) {
    constexpr std::size_t kHeaderSize = 4;
    if (file.size() < kHeaderSize) throw FontError("truncated PSF header");
    const std::uint8_t mode = file[2];
    const std::size_t height = file[3];
    if (height != kGlyphHeight) throw FontError("glyphs are " + std::to_string(height) + " rows high, not 16");
    if ((mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences)) == 0) throw FontError("no Unicode table");
    const std::size_t glyph_count = (mode & kPsf1Mode512) ? 512 : 256;
    std::size_t offset = kHeaderSize + glyph_count * height;
    if (file.size() < offset) throw FontError("truncated glyph data");

    UnicodeGlyphs glyphs;
    for (std::size_t index = 0; index < glyph_count; ++index) {
        const GlyphBitmap glyph = glyph_at(file, kHeaderSize + index * height);
        bool in_sequence = false;
        for (;;) {
            if (offset + 2 > file.size()) throw FontError("truncated Unicode table");
            const auto value = static_cast<std::uint16_t>(read_le16(file.data() + offset));
            offset += 2;
            if (value == kPsf1EndGlyph) break;
            if (value == kPsf1StartSequence)
                in_sequence = true;
            else if (!in_sequence)
                map_character(glyphs, value, glyph);
        }
    }
    return glyphs;
}

// One UTF-8 character from the table at `offset`, which moves past it.
char32_t read_utf8(std::span<const std::uint8_t> table, std::size_t& offset) {
    const std::uint8_t lead = table[offset++];
    int continuation = 0;
    char32_t character = 0;
    if (lead < 0x80) return lead;
    if ((lead & 0xE0) == 0xC0) {
        continuation = 1;
        character = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        continuation = 2;
        character = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        continuation = 3;
        character = lead & 0x07;
    } else
        throw FontError("malformed UTF-8 in the Unicode table");
    for (int index = 0; index < continuation; ++index) {
        if (offset >= table.size() || (table[offset] & 0xC0) != 0x80)
            throw FontError("malformed UTF-8 in the Unicode table");
        character = character << 6 | (table[offset++] & 0x3F);
    }
    return character;
}

UnicodeGlyphs parse_psf2(std::span<const std::uint8_t> file) {
    constexpr std::size_t kHeaderSize = 32;
    if (file.size() < kHeaderSize) throw FontError("truncated PSF header");
    const std::uint32_t header_size = read_le32(file.data() + 8);
    const std::uint32_t flags = read_le32(file.data() + 12);
    const std::uint32_t glyph_count = read_le32(file.data() + 16);
    const std::uint32_t glyph_size = read_le32(file.data() + 20);
    const std::uint32_t height = read_le32(file.data() + 24);
    const std::uint32_t width = read_le32(file.data() + 28);
    if (width != 8 || height != kGlyphHeight || glyph_size != kGlyphHeight)
        throw FontError("glyphs are " + std::to_string(width) + "x" + std::to_string(height) + ", not 8x16");
    if ((flags & kPsf2HasUnicodeTable) == 0) throw FontError("no Unicode table");
    if (header_size < kHeaderSize || header_size > file.size() ||
        glyph_count > (file.size() - header_size) / glyph_size)
        throw FontError("truncated glyph data");

    UnicodeGlyphs glyphs;
    std::size_t offset = header_size + static_cast<std::size_t>(glyph_count) * glyph_size;
    for (std::size_t index = 0; index < glyph_count; ++index) {
        const GlyphBitmap glyph = glyph_at(file, header_size + index * glyph_size);
        bool in_sequence = false;
        for (;;) {
            if (offset >= file.size()) throw FontError("truncated Unicode table");
            const std::uint8_t byte = file[offset];
            if (byte == kPsf2EndGlyph) {
                ++offset;
                break;
            }
            if (byte == kPsf2StartSequence) {
                ++offset;
                in_sequence = true;
                continue;
            }
            const char32_t character = read_utf8(file, offset);
            if (!in_sequence) map_character(glyphs, character, glyph);
        }
    }
    return glyphs;
}

std::optional<unsigned> hex_digit(char digit) {
    if (digit >= '0' && digit <= '9') return static_cast<unsigned>(digit - '0');
    if (digit >= 'A' && digit <= 'F') return static_cast<unsigned>(digit - 'A' + 10);
    if (digit >= 'a' && digit <= 'f') return static_cast<unsigned>(digit - 'a' + 10);
    return std::nullopt;
}

std::optional<std::uint32_t> hex_number(std::string_view digits) {
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (const char digit : digits) {
        const auto nibble = hex_digit(digit);
        if (!nibble) return std::nullopt;
        value = value << 4 | *nibble;
    }
    return value;
}

}  // namespace

bool looks_like_psf(std::span<const std::uint8_t> file) {
    return starts_with(file, kPsf1Magic) || starts_with(file, kPsf2Magic);
}

UnicodeGlyphs parse_psf(std::span<const std::uint8_t> file) {
    if (starts_with(file, kPsf2Magic)) return parse_psf2(file);
    if (starts_with(file, kPsf1Magic)) return parse_psf1(file);
    throw FontError("not a PSF font");
}

UnicodeGlyphs parse_unifont_hex(std::span<const std::uint8_t> file) {
    constexpr std::size_t kNarrowDigits = 2 * kGlyphHeight;
    constexpr std::size_t kWideDigits = 2 * kNarrowDigits;
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    UnicodeGlyphs glyphs;
    std::size_t line_number = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;

        const std::size_t colon = line.find(':');
        const std::string_view bitmap = colon == std::string_view::npos ? std::string_view{} : line.substr(colon + 1);
        const auto character = hex_number(line.substr(0, colon));
        const bool bitmap_is_hex =
            std::all_of(bitmap.begin(), bitmap.end(), [](char digit) { return hex_digit(digit).has_value(); });
        if (!character || !bitmap_is_hex || (bitmap.size() != kNarrowDigits && bitmap.size() != kWideDigits))
            throw FontError("malformed .hex line " + std::to_string(line_number));
        if (bitmap.size() == kWideDigits) continue;

        GlyphBitmap glyph{};
        for (std::size_t row = 0; row < glyph.size(); ++row)
            glyph[row] = static_cast<std::uint8_t>(*hex_number(bitmap.substr(2 * row, 2)));
        map_character(glyphs, *character, glyph);
    }
    return glyphs;
}

}  // namespace kalendici::platform
