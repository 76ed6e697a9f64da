#include "platform/terminal/plain_output.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/base/write_all.h"
#include "platform/console/cp437.h"

namespace kalendici::platform {

namespace {

constexpr std::string_view kOutputFailed = "standard output cannot be written";

}  // namespace

bool locale_names_utf8(std::string_view locale) {
    // "language_territory.codeset@modifier": the codeset is UTF-8 however it is spelt ("UTF-8",
    // "utf8", "UTF8").
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return false;
    std::string_view codeset = locale.substr(dot + 1);
    codeset = codeset.substr(0, codeset.find('@'));
    std::string letters;
    for (const char c : codeset)
        if (c != '-') letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return letters == "utf8";
}

bool locale_uses_utf8() {
    // The names are read, not the locales loaded: a locale the system has not installed still
    // says what the user's terminal shows, and a statically linked program can load none.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return locale_names_utf8(value);
    }
    return false;
}

void write_plain_text(int fd, bool utf8, std::string_view line_end, std::string_view text) {
    std::string bytes(line_end);
    if (utf8)
        bytes += cp437_to_utf8(text);
    else
        bytes += text;
    write_output(fd, bytes);
}

void write_output(int fd, std::string_view bytes) {
    if (const int error = write_all(fd, bytes); error != 0)
        throw std::system_error(error, std::generic_category(), std::string(kOutputFailed));
}

}  // namespace kalendici::platform
