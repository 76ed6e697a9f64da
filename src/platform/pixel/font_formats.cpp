#include "platform/pixel/font_formats.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/cp437.h"
#include "platform/base/little_endian.h"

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

// Sets what is wrong with the font, for the reader to answer false.
bool refuse(std::string& fault, std::string reason) {
    fault = std::move(reason);
    return false;
}

bool starts_with(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

std::span<const std::uint8_t, kGlyphHeight> glyph_at(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return bytes.subspan(offset).first<kGlyphHeight>();
}

GlyphBitmap copied(std::span<const std::uint8_t, kGlyphHeight> rows) {
    GlyphBitmap glyph;
    std::copy(rows.begin(), rows.end(), glyph.begin());
    return glyph;
}

// The readers hand each glyph of the file, with a character it shows, to `receiver`, in the
// file's order: receiver.receive(character, rows), the rows being those in the file (a PSF
// glyph serves all its characters) for a receiver that keeps it to copy.
template <typename Receiver>
bool read_psf1(std::span<const std::uint8_t> file, Receiver& receiver, std::string& fault) {
    constexpr std::size_t kHeaderSize = 4;
    if (file.size() < kHeaderSize) return refuse(fault, "truncated PSF header");
    const std::uint8_t mode = file[2];
    const std::size_t height = file[3];
    if (height != kGlyphHeight) return refuse(fault, "glyphs are " + std::to_string(height) + " rows high, not 16");
    if ((mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences)) == 0) return refuse(fault, "no Unicode table");
    const std::size_t glyph_count = (mode & kPsf1Mode512) ? 512 : 256;
    const std::size_t table_offset = kHeaderSize + glyph_count * height;
    if (file.size() < table_offset) return refuse(fault, "truncated glyph data");

    // The table's 16-bit values; an odd byte at its end belongs to none.
    const std::uint8_t* const table = file.data() + table_offset;
    const std::size_t values = (file.size() - table_offset) / 2;
    const auto value_at = [table](std::size_t at) { return static_cast<std::uint16_t>(read_le16(table + 2 * at)); };
    std::size_t at = 0;
    for (std::size_t index = 0; index < glyph_count; ++index) {
        const auto glyph = glyph_at(file, kHeaderSize + index * height);
        // The glyph's characters, up to its end or its first sequence (one test for both).
        for (;; ++at) {
            if (at == values) return refuse(fault, "truncated Unicode table");
            const std::uint16_t value = value_at(at);
            if (value >= kPsf1StartSequence) break;
            receiver.receive(value, glyph);
        }
        // Its sequences, to its end: their characters are not the glyph's own.
        for (;; ++at) {
            if (at == values) return refuse(fault, "truncated Unicode table");
            if (value_at(at) == kPsf1EndGlyph) break;
        }
        ++at;
    }
    return true;
}

// One UTF-8 character from the table at `offset`, which moves past it; nothing when the bytes
// there are no UTF-8.
std::optional<char32_t> read_utf8(std::span<const std::uint8_t> table, std::size_t& offset) {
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
    } else {
        return std::nullopt;
    }
    for (int index = 0; index < continuation; ++index) {
        if (offset >= table.size() || (table[offset] & 0xC0) != 0x80) return std::nullopt;
        character = character << 6 | (table[offset++] & 0x3F);
    }
    return character;
}

template <typename Receiver>
bool read_psf2(std::span<const std::uint8_t> file, Receiver& receiver, std::string& fault) {
    constexpr std::size_t kHeaderSize = 32;
    if (file.size() < kHeaderSize) return refuse(fault, "truncated PSF header");
    const std::uint32_t header_size = read_le32(file.data() + 8);
    const std::uint32_t flags = read_le32(file.data() + 12);
    const std::uint32_t glyph_count = read_le32(file.data() + 16);
    const std::uint32_t glyph_size = read_le32(file.data() + 20);
    const std::uint32_t height = read_le32(file.data() + 24);
    const std::uint32_t width = read_le32(file.data() + 28);
    if (width != 8 || height != kGlyphHeight || glyph_size != kGlyphHeight)
        return refuse(fault, "glyphs are " + std::to_string(width) + "x" + std::to_string(height) + ", not 8x16");
    if ((flags & kPsf2HasUnicodeTable) == 0) return refuse(fault, "no Unicode table");
    if (header_size < kHeaderSize || header_size > file.size() ||
        glyph_count > (file.size() - header_size) / glyph_size)
        return refuse(fault, "truncated glyph data");

    std::size_t offset = header_size + static_cast<std::size_t>(glyph_count) * glyph_size;
    for (std::size_t index = 0; index < glyph_count; ++index) {
        const auto glyph = glyph_at(file, header_size + index * glyph_size);
        // The glyph's characters, up to its end or its first sequence (one test for both).
        for (;;) {
            if (offset >= file.size()) return refuse(fault, "truncated Unicode table");
            if (file[offset] >= kPsf2StartSequence) break;
            const std::optional<char32_t> character = read_utf8(file, offset);
            if (!character) return refuse(fault, "malformed UTF-8 in the Unicode table");
            receiver.receive(*character, glyph);
        }
        // Its sequences, to its end, read to check them: their characters are not the glyph's own.
        for (;;) {
            if (offset >= file.size()) return refuse(fault, "truncated Unicode table");
            const std::uint8_t byte = file[offset];
            if (byte == kPsf2EndGlyph) break;
            if (byte == kPsf2StartSequence)
                ++offset;
            else if (!read_utf8(file, offset))
                return refuse(fault, "malformed UTF-8 in the Unicode table");
        }
        ++offset;
    }
    return true;
}

// Each byte's value as a hex digit, kNotHex for a byte that is none.
constexpr std::uint8_t kNotHex = 0xFF;
constexpr std::array<std::uint8_t, 256> kHexValues = [] {
    std::array<std::uint8_t, 256> values{};
    values.fill(kNotHex);
    for (int digit = 0; digit < 10; ++digit)
        values[static_cast<std::size_t>('0' + digit)] = static_cast<std::uint8_t>(digit);
    for (int digit = 0; digit < 6; ++digit) {
        values[static_cast<std::size_t>('A' + digit)] = static_cast<std::uint8_t>(10 + digit);
        values[static_cast<std::size_t>('a' + digit)] = static_cast<std::uint8_t>(10 + digit);
    }
    return values;
}();

std::uint8_t hex_value(char digit) { return kHexValues[static_cast<unsigned char>(digit)]; }

std::optional<std::uint32_t> hex_number(std::string_view digits) {
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (const char digit : digits) {
        const std::uint8_t nibble = hex_value(digit);
        if (nibble == kNotHex) return std::nullopt;
        value = value << 4 | nibble;
    }
    return value;
}

// The rows of an 8x16 glyph from its 32 hex digits; nothing when one is not a hex digit.
std::optional<GlyphBitmap> hex_glyph(std::string_view digits) {
    GlyphBitmap glyph;
    std::uint8_t not_hex = 0;
    for (std::size_t row = 0; row < glyph.size(); ++row) {
        const std::uint8_t high = hex_value(digits[2 * row]);
        const std::uint8_t low = hex_value(digits[2 * row + 1]);
        not_hex |= static_cast<std::uint8_t>((high | low) & 0xF0);
        glyph[row] = static_cast<std::uint8_t>(high << 4 | (low & 0x0F));
    }
    if (not_hex != 0) return std::nullopt;
    return glyph;
}

// Where each code page character's glyph is kept while a font is read: a look-up by character
// for every glyph of the file, one load for a character of the Basic Multilingual Plane, where
// the code page's characters all are. Codes 0x00 and 0x20 share the blank, so a character's
// place is not its code; every character the code page lacks has the place after theirs.
class CodePagePlaces {
public:
    static constexpr std::size_t kPlaces = 257;

    CodePagePlaces() {
        std::size_t count = 0;
        for (std::size_t code = 0; code < 256; ++code) {
            const char32_t character = cp437_to_unicode(static_cast<std::uint8_t>(code));
            std::uint16_t& place = place_of_character_[character];
            if (place == kOther) place = static_cast<std::uint16_t>(count++);
            place_of_code_[code] = place;
        }
    }

    std::size_t place(char32_t character) const {
        return character < place_of_character_.size() ? place_of_character_[character] : kOther;
    }
    std::size_t place_of_code(std::size_t code) const { return place_of_code_[code]; }

private:
    static constexpr std::uint16_t kOther = kPlaces - 1;

    std::array<std::uint16_t, 0x10000> place_of_character_ = [] {
        std::array<std::uint16_t, 0x10000> places{};
        places.fill(kOther);
        return places;
    }();
    std::array<std::uint16_t, 256> place_of_code_{};
};

const CodePagePlaces& code_page_places() {
    static const CodePagePlaces places;
    return places;
}

// Keeps the first glyph of each code page character.
class CodePageReceiver {
public:
    void receive(char32_t character, std::span<const std::uint8_t, kGlyphHeight> rows) {
        const std::size_t place = places_.place(character);
        if (kept_[place]) return;
        kept_[place] = true;
        glyphs_[place] = copied(rows);
    }

    StandardFont::GlyphsByCode glyphs_by_code() const {
        StandardFont::GlyphsByCode by_code{};
        for (std::size_t code = 0; code < by_code.size(); ++code) {
            const std::size_t place = places_.place_of_code(code);
            if (kept_[place]) by_code[code] = glyphs_[place];
        }
        return by_code;
    }

private:
    const CodePagePlaces& places_ = code_page_places();
    std::array<bool, CodePagePlaces::kPlaces> kept_{};
    std::array<GlyphBitmap, CodePagePlaces::kPlaces> glyphs_;
};

// Keeps the first glyph of every character.
class EveryCharacterReceiver {
public:
    void receive(char32_t character, std::span<const std::uint8_t, kGlyphHeight> rows) {
        if (!glyphs.contains(character)) glyphs.emplace(character, copied(rows));
    }

    UnicodeGlyphs glyphs;
};

bool looks_like_psf(std::span<const std::uint8_t> file) {
    return starts_with(file, kPsf1Magic) || starts_with(file, kPsf2Magic);
}

template <typename Receiver>
bool read_psf(std::span<const std::uint8_t> file, Receiver& receiver, std::string& fault) {
    if (starts_with(file, kPsf2Magic)) return read_psf2(file, receiver, fault);
    if (starts_with(file, kPsf1Magic)) return read_psf1(file, receiver, fault);
    return refuse(fault, "not a PSF font");
}

template <typename Receiver>
bool read_unifont_hex(std::span<const std::uint8_t> file, Receiver& receiver, std::string& fault) {
    constexpr std::size_t kNarrowDigits = 2 * kGlyphHeight;
    constexpr std::size_t kWideDigits = 2 * kNarrowDigits;
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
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
        // A wide glyph is skipped, its halves read as two narrow ones only to check their digits.
        const bool narrow = bitmap.size() == kNarrowDigits;
        const std::optional<GlyphBitmap> glyph =
            narrow || bitmap.size() == kWideDigits ? hex_glyph(bitmap) : std::nullopt;
        const bool well_formed = character && glyph && (narrow || hex_glyph(bitmap.substr(kNarrowDigits)).has_value());
        if (!well_formed) return refuse(fault, "malformed .hex line " + std::to_string(line_number));
        if (narrow) receiver.receive(*character, *glyph);
    }
    return true;
}

}  // namespace

std::optional<StandardFont::GlyphsByCode> code_page_glyphs(std::span<const std::uint8_t> file, std::string& fault) {
    CodePageReceiver receiver;
    const bool read = looks_like_psf(file) ? read_psf(file, receiver, fault) : read_unifont_hex(file, receiver, fault);
    if (!read) return std::nullopt;
    return receiver.glyphs_by_code();
}

std::optional<UnicodeGlyphs> parse_psf(std::span<const std::uint8_t> file, std::string& fault) {
    EveryCharacterReceiver receiver;
    if (!read_psf(file, receiver, fault)) return std::nullopt;
    return std::move(receiver.glyphs);
}

}  // namespace kalendici::platform
