#include "platform/base/plain_text.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "platform/base/ascii_case.h"
#include "platform/base/cp437.h"
#include "platform/base/utf8.h"
#include "platform/base/write_all.h"

namespace kalendici::platform {

namespace {

constexpr char kLacking = '?';

constexpr std::array<std::string_view, 4> kUtf8Names = {"utf8", "ascii", "usascii", "ansix341968"};
constexpr std::array<std::string_view, 4> kCp437Names = {"cp437", "ibm437", "437", "csibm437"};

bool named_in(std::string_view name, const auto& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// An iconv descriptor that closes itself; invalid when the system cannot convert to the set.
class Converter {
public:
    explicit Converter(const std::string& to) : cd_(iconv_open(to.c_str(), "UTF-8")) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // One character, UTF-8 in; its bytes in the set, or nothing when the set lacks it.
    std::string convert(std::string utf8) {
        std::array<char, 16> out{};
        char* in = utf8.data();
        std::size_t in_left = utf8.size();
        char* at = out.data();
        std::size_t out_left = out.size();
        if (iconv(cd_, &in, &in_left, &at, &out_left) == static_cast<std::size_t>(-1) || in_left != 0) {
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            return {};
        }
        return std::string(out.data(), static_cast<std::size_t>(at - out.data()));
    }

private:
    iconv_t cd_;
};

// One character in the converter's set, "?" when the set lacks it.
std::string converted_character(Converter& converter, char32_t character) {
    // Without a converter for the set, ASCII is what nearly every set still shows.
    if (!converter.valid()) return std::string(1, character < 0x80 ? static_cast<char>(character) : kLacking);
    std::string utf8;
    append_utf8(utf8, character);
    const std::string bytes = converter.convert(utf8);
    return bytes.empty() ? std::string(1, kLacking) : bytes;
}

std::string converted(const std::string& charset, std::string_view text) {
    Converter converter(charset);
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
    std::optional<Converter> converter;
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

void write_error_message(std::string_view text) {
    report_on_standard_error(encode_message(plain_charset(), std::string(program_name).append(": ").append(text)));
}

void write_plain_text(int fd, const PlainCharset& charset, std::string_view line_end, std::string_view text) {
    write_output(fd, std::string(line_end) + encode_plain(charset, text));
}

}  // namespace kalendici::platform
