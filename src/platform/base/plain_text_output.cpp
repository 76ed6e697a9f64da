#include "platform/base/plain_text.h"
#include "platform/base/write_all.h"

namespace kalendici::platform {

void write_error_message(std::string_view text) {
    report_on_standard_error(encode_message(plain_charset(), error_message_line(text)));
}

void write_plain_text(int fd, const PlainCharset& charset, std::string_view line_end, std::string_view text) {
    write_output(fd, std::string(line_end) + encode_plain(charset, text));
}

void write_locale_text(int fd, std::string_view utf8) {
    const PlainCharset charset = plain_charset();
    // Text in UTF-8 goes out as it is, without a copy: a list of a large table is long.
    if (charset.kind == PlainCharset::Kind::utf8)
        write_output(fd, utf8);
    else
        write_output(fd, encode_message(charset, utf8));
}

}  // namespace kalendici::platform
