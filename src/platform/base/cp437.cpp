/*
 * Translates between single-byte codes and Unicode characters, and writes characters as UTF-8. The
 * constant tables drive the code-to-character direction. The other direction searches a sorted
 * table that is filled by calling the first, so a change to a constant reaches both. Whole strings
 * go byte by byte through the code look-up and then the UTF-8 encoder.
 */
#include "platform/base/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kalendici::platform {

namespace {

// 0x00..0x1F, 0x7F and 0x80..0xFF; 0x20..0x7E are ASCII.
constexpr std::array<char32_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char32_t kDelete = 0x2302;
// Indexed by code minus 0x80, so the order is the data: code 0x82 reads entry 2, 0x00E9.
constexpr std::array<char32_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Unicode characters sorted, with their codes, for the reverse look-up.
using ReverseTable = std::array<std::pair<char32_t, std::uint8_t>, 256>;

ReverseTable make_reverse_table() {
    ReverseTable table{};
    for (int code = 0; code < 256; ++code)
        table[static_cast<std::size_t>(code)] = {cp437_to_unicode(static_cast<std::uint8_t>(code)),
                                                 static_cast<std::uint8_t>(code)};
    // Code 0 and code 0x20 both show a blank; the blank's own code wins.
    table[0].first = 0;
    // Pairs sort by character first, the order that the binary search in unicode_to_cp437 depends
    // on.
    std::sort(table.begin(), table.end());
    return table;
}

}  // namespace

char32_t cp437_to_unicode(std::uint8_t code) {
    if (code < 0x20) return kLow[code];
    if (code < 0x7F) return code;
    if (code == 0x7F) return kDelete;
    return kHigh[code - 0x80];
}

std::optional<std::uint8_t> unicode_to_cp437(char32_t character) {
    // Built on the first call and kept for the later ones.
    static const ReverseTable table = make_reverse_table();
    // Code 0's entry was rekeyed to character 0, so without this test a null character would be
    // found and give code 0.
    if (character == 0) return std::nullopt;
    // Code 0 is the lowest second member, so the search cannot step past the entry that holds the
    // character.
    const auto found = std::lower_bound(table.begin(), table.end(), std::pair<char32_t, std::uint8_t>{character, 0});
    if (found == table.end() || found->first != character) return std::nullopt;
    return found->second;
}

// The ranges are tested in rising order, so each character takes the shortest form that holds it:
// 0xE9 gives C3 A9, and 0x2502 gives E2 94 82.
Utf8Bytes utf8_bytes(char32_t character) {
    Utf8Bytes utf8;
    const auto byte = [&utf8](unsigned value) { utf8.bytes[utf8.length++] = static_cast<char>(value); };
    if (character < 0x80) {
        byte(character);
    } else if (character < 0x800) {
        byte(0xC0 | (character >> 6));
        byte(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        byte(0xE0 | (character >> 12));
        byte(0x80 | ((character >> 6) & 0x3F));
        byte(0x80 | (character & 0x3F));
    } else {
        byte(0xF0 | (character >> 18));
        byte(0x80 | ((character >> 12) & 0x3F));
        byte(0x80 | ((character >> 6) & 0x3F));
        byte(0x80 | (character & 0x3F));
    }
    return utf8;
}

void append_utf8(std::string& out, char32_t character) {
    const Utf8Bytes utf8 = utf8_bytes(character);
    out.append(utf8.bytes.data(), utf8.length);
}

std::string cp437_to_utf8(std::string_view bytes) {
    std::string out;
    // Only an estimate: ASCII takes one byte and box-drawing characters three, and the string
    // grows if needed.
    out.reserve(bytes.size() * 2);
    // The cast matters where char is signed: byte 0x82 would otherwise be negative.
    for (const char byte : bytes) append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(byte)));
    return out;
}

}  // namespace kalendici::platform
