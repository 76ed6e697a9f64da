/*
 * Decodes UTF-8 strictly: lead_of takes the length and first bits from the lead byte, then
 * utf8_step adds the continuation bytes. Malformed input comes back as one invalid byte, so a
 * caller that advances by the length can go on.
 */
#include "platform/base/utf8.h"

#include <cstdint>
#include <string>

namespace kalendici::platform {

namespace {

struct Lead {
    std::size_t length;
    char32_t bits;
    char32_t smallest;  // below this the character has a shorter form, which alone is valid
};

Lead lead_of(std::uint8_t byte) {
    if (byte < 0x80) return {1, byte, 0};
    if ((byte & 0xE0) == 0xC0) return {2, byte & 0x1Fu, 0x80};
    if ((byte & 0xF0) == 0xE0) return {3, byte & 0x0Fu, 0x800};
    if ((byte & 0xF8) == 0xF0) return {4, byte & 0x07u, 0x10000};
    // A continuation byte (0x80 to 0xBF) or 0xF8 and above cannot lead; utf8_step takes length 0
    // as invalid.
    return {0, 0, 0};
}

}  // namespace

std::filesystem::path path_of_utf8(std::string_view name) { return std::u8string(name.begin(), name.end()); }

Utf8Step utf8_step(std::string_view text, std::size_t at) {
    const Lead lead = lead_of(static_cast<std::uint8_t>(text[at]));
    if (lead.length == 0 || at + lead.length > text.size()) return {static_cast<unsigned char>(text[at]), 1, false};
    char32_t character = lead.bits;
    for (std::size_t i = 1; i < lead.length; ++i) {
        const auto byte = static_cast<std::uint8_t>(text[at + i]);
        if ((byte & 0xC0) != 0x80) return {static_cast<unsigned char>(text[at]), 1, false};
        // Six bits a byte: C4 8D gives (4 << 6) | 0x0D = 0x10D.
        character = (character << 6) | (byte & 0x3Fu);
    }
    // C0 80 would decode to 0, below 0x80, and is refused as overlong.
    if (character < lead.smallest || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return {static_cast<unsigned char>(text[at]), 1, false};
    return {character, lead.length, true};
}

}  // namespace kalendici::platform
