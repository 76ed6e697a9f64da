#include "companion/output.h"

#include <unistd.h>

#include "platform/base/plain_text.h"
#include "platform/base/write_all.h"

namespace kalendici::companion {

void write_text(std::string_view utf8) {
    const platform::PlainCharset charset = platform::plain_charset();
    // Text in UTF-8 goes out as it is, without a copy: a list of a large table is long.
    if (charset.kind == platform::PlainCharset::Kind::utf8)
        platform::write_output(STDOUT_FILENO, utf8);
    else
        platform::write_output(STDOUT_FILENO, platform::encode_message(charset, utf8));
}

void write_bytes(std::string_view bytes) { platform::write_output(STDOUT_FILENO, bytes); }

}  // namespace kalendici::companion
