// The content lines of iCalendar (RFC 5545) and vCard (RFC 6350) files: each ended by CRLF,
// folded so that no line is longer than 75 octets without splitting a UTF-8 character, their
// text values escaped. The lines are gathered and handed on in large pieces, so that a file of
// millions of lines takes few writes; the short lines, nearly all, take no call of their own.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <string_view>

namespace kalendici::companion {

class ContentLines {
public:
    static constexpr std::size_t kLongestLine = 75;  // octets, without the line end

    // `deliver` takes the bytes, a piece at a time, in order.
    explicit ContentLines(std::function<void(std::string_view)> deliver);

    // A whole line without its line end: "BEGIN:VEVENT", "SUMMARY:Ana Horvat (46)". Its parts
    // are joined as they are: a text value among them must be escaped already.
    void line(std::string_view first, std::string_view second = {}, std::string_view third = {}) {
        if (first.size() + second.size() + third.size() > kLongestLine) {
            folded_line(first, second, third);
            return;
        }
        append(first);
        append(second);
        append(third);
        append("\r\n");
    }
    // Lines made already (content_line): each folded and ended.
    void lines(std::string_view made) { append(made); }
    // Hands on the bytes not yet delivered.
    void finish();

private:
    void append(std::string_view bytes) {
        if (bytes.empty()) return;  // an empty part may point nowhere, which memcpy does not take
        if (size_ + bytes.size() > buffer_.size()) make_room(bytes.size());
        std::memcpy(buffer_.data() + size_, bytes.data(), bytes.size());
        size_ += bytes.size();
    }
    void make_room(std::size_t size);
    void folded_line(std::string_view first, std::string_view second, std::string_view third);

    std::function<void(std::string_view)> deliver_;
    std::string buffer_;  // its first size_ bytes are to be delivered
    std::size_t size_ = 0;
    std::string joined_;  // a line that needs folding
};

// A whole line, folded and ended by CRLF, for the lines that a file repeats.
std::string content_line(std::string_view line);

// A TEXT value escaped: backslash, semicolon and comma after a backslash, a line end as "\n";
// appended to `out`, or as a text of its own.
void append_escaped_text(std::string& out, std::string_view text);
std::string escaped_text(std::string_view text);

}  // namespace kalendici::companion
