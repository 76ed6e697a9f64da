// The content lines of iCalendar (RFC 5545) and vCard (RFC 6350) files: each ended by CRLF,
// folded so that no line is longer than 75 octets without splitting a UTF-8 character, their
// text values escaped. The lines are gathered and handed on in large pieces, so that a file of
// millions of lines takes few writes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kalendici::companion {

class ContentLines {
public:
    // `deliver` takes the bytes, a piece at a time, in order.
    explicit ContentLines(std::function<void(std::string_view)> deliver);

    // A whole line without its line end: "BEGIN:VEVENT", "SUMMARY:Ana Horvat (46)". Its parts
    // are joined as they are: a text value among them must be escaped already.
    void line(std::string_view first, std::string_view second = {}, std::string_view third = {});
    // Hands on the bytes not yet delivered.
    void finish();

private:
    // Folds the line that starts at `start` of the buffer, which is longer than a line may be.
    void fold_from(std::size_t start);

    std::function<void(std::string_view)> deliver_;
    std::string buffer_;
};

// A TEXT value escaped: backslash, semicolon and comma after a backslash, a line end as "\n".
std::string escaped_text(std::string_view text);

}  // namespace kalendici::companion
