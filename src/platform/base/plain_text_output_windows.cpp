// Windows: text for a console goes to it as UTF-16 (WriteConsoleW), so that every character
// shows whatever the console's code page; pipes and files take bytes as on POSIX.
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <system_error>

#include "platform/base/cp437.h"
#include "platform/base/messages.h"
#include "platform/base/plain_text.h"
#include "platform/base/windows_text.h"
#include "platform/base/write_all.h"

namespace kalendici::platform {

namespace {

// The descriptor's console; null when it is no console (a pipe, a file, NUL).
HANDLE console_of(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD modes = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &modes) ? handle : nullptr;
}

// 0, or the errno value of the write that failed.
int write_console(HANDLE console, const std::wstring& text) {
    // A console takes a few thousand characters a call at the most on older systems.
    constexpr std::size_t kPiece = 8192;
    for (std::size_t at = 0; at < text.size();) {
        const auto count = static_cast<DWORD>(std::min(kPiece, text.size() - at));
        DWORD written = 0;
        if (!WriteConsoleW(console, text.data() + at, count, &written, nullptr) || written == 0)
            return errno_of_system_error(GetLastError());
        at += written;
    }
    return 0;
}

void write_console_output(HANDLE console, const std::wstring& text) {
    if (const int error = write_console(console, text); error != 0)
        throw std::system_error(error, std::generic_category(), message(Message::output_not_written));
}

}  // namespace

void write_error_message(std::string_view text) {
    const std::string line = error_message_line(text);
    if (const HANDLE console = console_of(2)) {
        [[maybe_unused]] const int unreportable = write_console(console, wide_of_utf8(line + "\n"));
        return;
    }
    report_on_standard_error(encode_message(plain_charset(), line));
}

void write_plain_text(int fd, const PlainCharset& charset, std::string_view line_end, std::string_view text) {
    if (const HANDLE console = console_of(fd)) {
        write_console_output(console, wide_of_utf8(std::string(line_end) + cp437_to_utf8(text)));
        return;
    }
    write_output(fd, std::string(line_end) + encode_plain(charset, text));
}

void write_locale_text(int fd, std::string_view utf8) {
    if (const HANDLE console = console_of(fd)) {
        write_console_output(console, wide_of_utf8(utf8));
        return;
    }
    if (const PlainCharset charset = plain_charset(); charset.kind != PlainCharset::Kind::utf8)
        write_output(fd, encode_message(charset, utf8));
    else
        write_output(fd, utf8);
}

}  // namespace kalendici::platform
