/*
 * Decides whether the environment's locale wants UTF-8, and writes code page 437 text converted to
 * it or byte for byte.
 */
#include "platform/plain_output.h"

#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <string>

#include "platform/cp437.h"
#include "platform/write_all.h"

namespace kalendici::platform {

bool locale_uses_utf8() {
    // A separate locale object, so the process-wide locale stays as it was.
    const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return false;
    const char* codeset = nl_langinfo_l(CODESET, locale);
    const bool utf8 = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    freelocale(locale);
    return utf8;
}

void write_plain_text(int fd, bool utf8, std::string_view line_end, std::string_view text) {
    // The line end goes out before the text, in one buffer with it.
    std::string bytes(line_end);
    if (utf8)
        bytes += cp437_to_utf8(text);
    else
        bytes += text;
    write_all(fd, bytes);
}

}  // namespace kalendici::platform
