// The character sets that text from other programs comes in (address books, spreadsheets,
// phones), read into Unicode by tables of our own: the same on every system, with no help from
// the system's converters (the Windows build has no iconv).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalendici::platform {

enum class TextCharset {
    utf8,
    utf16le,
    utf16be,
    ascii,  // US-ASCII: the bytes 0x00 to 0x7F
    windows_1250,
    iso_8859_2,
    windows_1252,
    iso_8859_1,
    iso_8859_15,
    cp852,  // the DOS code page of Central Europe
};

// The set a name stands for as programs and people write it ("UTF-8", "utf8", "windows-1250",
// "CP1250", "ISO-8859-2", "latin2", "IBM852", ...), without regard to case and to what is
// neither a letter nor a digit; none for a set we do not know.
std::optional<TextCharset> charset_named(std::string_view name);
// The set's usual name, for messages: "UTF-8", "windows-1250", "ISO-8859-2", ...
std::string_view name_of_charset(TextCharset charset);
// Every set's usual name, separated by ", ", for a help text.
std::string charset_names();

// The character of a byte in a set of one byte a character (not UTF-8 or UTF-16); none where
// the set gives the byte none (windows-1250 leaves five bytes without one, US-ASCII the upper
// half).
std::optional<char32_t> character_of_byte(TextCharset charset, std::uint8_t byte);

// Text in a set of one byte a character, or UTF-8, as UTF-8 at the end of `out`. False when a
// byte, or in UTF-8 a sequence, stands for no character: it is left out, the rest is taken.
bool append_utf8_of_text(std::string& out, TextCharset charset, std::string_view text);

// UTF-16 in pieces as they are read (a character may be cut between two), into UTF-8. A unit
// that stands for no character (a surrogate without its other half, a last byte without its
// pair) gives the byte 0xFF, which no UTF-8 holds, so that the text shows where it was.
class Utf16Decoder {
public:
    explicit Utf16Decoder(bool big_endian) : big_endian_(big_endian) {}
    void append(std::string& out, std::string_view bytes);
    // The end of the text: what is left of a character cut short.
    void finish(std::string& out);

private:
    void take_unit(std::string& out, char16_t unit);

    bool big_endian_;
    int pending_byte_ = -1;        // the first byte of a unit that the last piece cut
    char16_t high_surrogate_ = 0;  // the first half of a pair, awaiting the second
};

}  // namespace kalendici::platform
