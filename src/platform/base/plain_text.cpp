#include "platform/base/plain_text.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "platform/base/ascii_case.h"
#include "platform/base/charset_converter.h"
#include "platform/base/cp437.h"
#include "platform/base/utf8.h"

namespace kalendici::platform {

namespace {

constexpr char kLacking = '?';

constexpr std::array<std::string_view, 4> kUtf8Names = {"utf8", "ascii", "usascii", "ansix341968"};
constexpr std::array<std::string_view, 4> kCp437Names = {"cp437", "ibm437", "437", "csibm437"};

bool named_in(std::string_view name, const auto& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// One character in the converter's set, "?" when the set lacks it.
std::string converted_character(CharsetConverter& converter, char32_t character) {
    // Without a converter for the set, ASCII is what nearly every set still shows.
    if (!converter.valid()) return std::string(1, character < 0x80 ? static_cast<char>(character) : kLacking);
    const std::string bytes = converter.convert(character);
    return bytes.empty() ? std::string(1, kLacking) : bytes;
}

std::string converted(const std::string& charset, std::string_view text) {
    CharsetConverter converter(charset);
    std::string out;
    for (const char byte : text)
        out += converted_character(converter, cp437_to_unicode(static_cast<std::uint8_t>(byte)));
    return out;
}

char in_code_page(char32_t character) {
    if (character < 0x80) return static_cast<char>(character);
    const std::optional<std::uint8_t> code = unicode_to_cp437(character);
    return code ? static_cast<char>(*code) : kLacking;
}

}  // namespace

PlainCharset charset_of_locale(std::string_view locale) {
    // "language_territory.codeset@modifier"; "C" and "POSIX" name no codeset.
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return {};
    std::string_view codeset = locale.substr(dot + 1);
    codeset = codeset.substr(0, codeset.find('@'));
    const std::string name = charset_name_key(codeset);
    if (name.empty() || named_in(name, kUtf8Names)) return {};
    if (named_in(name, kCp437Names)) return {PlainCharset::Kind::cp437, std::string(codeset)};
    return {PlainCharset::Kind::converted, std::string(codeset)};
}

PlainCharset plain_charset() {
    // The names are read, not the locales loaded: a locale the system has not installed still
    // says what the user's terminal shows, and a statically linked program can load none.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return charset_of_locale(value);
    }
    return {};
}

std::string encode_plain(const PlainCharset& charset, std::string_view text) {
    switch (charset.kind) {
        case PlainCharset::Kind::utf8: return cp437_to_utf8(text);
        case PlainCharset::Kind::cp437: return std::string(text);
        case PlainCharset::Kind::converted: return converted(charset.name, text);
    }
    return {};
}

std::string encode_message(const PlainCharset& charset, std::string_view text) {
    if (charset.kind == PlainCharset::Kind::utf8) return std::string(text);
    std::optional<CharsetConverter> converter;
    if (charset.kind == PlainCharset::Kind::converted) converter.emplace(charset.name);
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = utf8_step(text, at);
        // A byte that is no UTF-8 belongs to a file name in the locale's own set: it stays.
        if (!step.valid)
            out += text[at];
        else if (converter)
            out += converted_character(*converter, step.character);
        else
            out += in_code_page(step.character);
        at += step.length;
    }
    return out;
}

namespace {

std::string_view program_name = "kalendic";

}  // namespace

void set_program_name(std::string_view name) { program_name = name; }

std::string error_message_line(std::string_view text) { return std::string(program_name).append(": ").append(text); }

}  // namespace kalendici::platform
