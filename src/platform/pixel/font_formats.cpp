#include "platform/pixel/font_formats.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/little_endian.h"
#include "platform/console/cp437.h"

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

bool read_psf1(std::span<const std::uint8_t> file, GlyphReceiver& receiver, std::string& fault) {
    constexpr std::size_t kHeaderSize = 4;
    if (file.size() < kHeaderSize) return refuse(fault, "truncated PSF header");
    const std::uint8_t mode = file[2];
    const std::size_t height = file[3];
    if (height != kGlyphHeight) return refuse(fault, "glyphs are " + std::to_string(height) + " rows high, not 16");
    if ((mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences)) == 0) return refuse(fault, "no Unicode table");
    const std::size_t glyph_count = (mode & kPsf1Mode512) ? 512 : 256;
    std::size_t offset = kHeaderSize + glyph_count * height;
    if (file.size() < offset) return refuse(fault, "truncated glyph data");

    for (std::size_t index = 0; index < glyph_count; ++index) {
        const auto glyph = glyph_at(file, kHeaderSize + index * height);
        bool in_sequence = false;
        for (;;) {
            if (offset + 2 > file.size()) return refuse(fault, "truncated Unicode table");
            const auto value = static_cast<std::uint16_t>(read_le16(file.data() + offset));
            offset += 2;
            if (value == kPsf1EndGlyph) break;
            if (value == kPsf1StartSequence)
                in_sequence = true;
            else if (!in_sequence)
                receiver.receive(value, glyph);
        }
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

bool read_psf2(std::span<const std::uint8_t> file, GlyphReceiver& receiver, std::string& fault) {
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
        bool in_sequence = false;
        for (;;) {
            if (offset >= file.size()) return refuse(fault, "truncated Unicode table");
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
            const std::optional<char32_t> character = read_utf8(file, offset);
            if (!character) return refuse(fault, "malformed UTF-8 in the Unicode table");
            if (!in_sequence) receiver.receive(*character, glyph);
        }
    }
    return true;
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

// Where each code page character's glyph is kept while a font is read: a look-up by character
// for every glyph of the file. Codes 0x00 and 0x20 share the blank, so a character's place is
// not its code.
class CodePagePlaces {
public:
    CodePagePlaces() {
        char32_t highest = 0;
        for (int code = 0; code < 256; ++code)
            highest = std::max(highest, cp437_to_unicode(static_cast<std::uint8_t>(code)));
        place_plus_one_.resize(highest + 1);
        for (std::size_t code = 0; code < 256; ++code) {
            std::uint16_t& place = place_plus_one_[cp437_to_unicode(static_cast<std::uint8_t>(code))];
            if (place == 0) place = static_cast<std::uint16_t>(++count_);
            place_of_code_[code] = static_cast<std::uint16_t>(place - 1);
        }
    }

    std::size_t count() const { return count_; }
    // The place of the character, or count() when the code page lacks it.
    std::size_t place(char32_t character) const {
        return character < place_plus_one_.size() && place_plus_one_[character] != 0 ? place_plus_one_[character] - 1u
                                                                                     : count_;
    }
    std::size_t place_of_code(std::size_t code) const { return place_of_code_[code]; }

private:
    std::vector<std::uint16_t> place_plus_one_;
    std::array<std::uint16_t, 256> place_of_code_{};
    std::size_t count_ = 0;
};

const CodePagePlaces& code_page_places() {
    static const CodePagePlaces places;
    return places;
}

// Keeps the first glyph of each code page character.
class CodePageReceiver final : public GlyphReceiver {
public:
    void receive(char32_t character, std::span<const std::uint8_t, kGlyphHeight> rows) override {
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
    // One more place than the code page has characters, where every other character goes.
    std::array<bool, 257> kept_{};
    std::array<GlyphBitmap, 257> glyphs_;
};

// Keeps the first glyph of every character.
class EveryCharacterReceiver final : public GlyphReceiver {
public:
    void receive(char32_t character, std::span<const std::uint8_t, kGlyphHeight> rows) override {
        if (!glyphs.contains(character)) glyphs.emplace(character, copied(rows));
    }

    UnicodeGlyphs glyphs;
};

}  // namespace

bool looks_like_psf(std::span<const std::uint8_t> file) {
    return starts_with(file, kPsf1Magic) || starts_with(file, kPsf2Magic);
}

bool read_psf(std::span<const std::uint8_t> file, GlyphReceiver& receiver, std::string& fault) {
    if (starts_with(file, kPsf2Magic)) return read_psf2(file, receiver, fault);
    if (starts_with(file, kPsf1Magic)) return read_psf1(file, receiver, fault);
    return refuse(fault, "not a PSF font");
}

bool read_unifont_hex(std::span<const std::uint8_t> file, GlyphReceiver& receiver, std::string& fault) {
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
        const bool bitmap_is_hex =
            std::all_of(bitmap.begin(), bitmap.end(), [](char digit) { return hex_digit(digit).has_value(); });
        if (!character || !bitmap_is_hex || (bitmap.size() != kNarrowDigits && bitmap.size() != kWideDigits))
            return refuse(fault, "malformed .hex line " + std::to_string(line_number));
        if (bitmap.size() == kWideDigits) continue;

        GlyphBitmap glyph{};
        for (std::size_t row = 0; row < glyph.size(); ++row)
            glyph[row] = static_cast<std::uint8_t>(*hex_number(bitmap.substr(2 * row, 2)));
        receiver.receive(*character, glyph);
    }
    return true;
}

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
