// The lines of an input that an import reads (a vCard or CSV file), read a piece at a time:
// its byte-order mark taken off (UTF-16 turned into UTF-8 on the way), each line given without
// its line end (CRLF or LF), numbered from 1. An input that is no text, or whose line would
// not fit in memory, is refused with a message that names the file and the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/base/text_charsets.h"

namespace kalendici::companion {

// An input that cannot be read as what it is: the message names the file and the line.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Up to `most` bytes of the input into `into`; 0 at its end.
using ReadBytes = std::function<std::size_t(char* into, std::size_t most)>;

class InputLines {
public:
    // A line may be this long (4 MiB), its line end not counted.
    static constexpr std::size_t kLongestLine = std::size_t{4} << 20;

    InputLines(ReadBytes read, std::string name);

    // The next line, good until the next call; false at the end of the input.
    bool next(std::string_view& line);
    // The line that next() gave last is given again by the next call.
    void put_back() { put_back_ = true; }
    // The number of the line that next() gave last.
    std::uint64_t line_number() const { return line_number_; }
    // The bytes of the input read so far, as they are in the file.
    std::uint64_t bytes_read() const { return bytes_read_; }
    // The set that the byte-order mark names: UTF-8 for a mark of UTF-8 and of UTF-16 (read into
    // UTF-8); none without a mark.
    std::optional<platform::TextCharset> marked_charset() const { return marked_; }
    const std::string& name() const { return name_; }

    // Throws InputError: "NAME, redak LINE: WHAT".
    [[noreturn]] void fail(std::string_view what, std::uint64_t line) const;
    [[noreturn]] void fail(std::string_view what) const { fail(what, line_number_); }

private:
    // Reads a piece into the buffer; false at the end.
    bool fill();
    void read_mark();

    ReadBytes read_;
    std::string name_;
    std::string buffer_;     // text read and not yet given, from start_ on
    std::size_t start_ = 0;  // the next line's first byte in buffer_
    std::string raw_;        // a piece as read, for UTF-16
    std::optional<platform::Utf16Decoder> utf16_;
    std::optional<platform::TextCharset> marked_;
    bool mark_read_ = false;
    bool ended_ = false;
    bool put_back_ = false;
    std::string_view last_;
    std::uint64_t line_number_ = 0;
    std::uint64_t bytes_read_ = 0;
};

}  // namespace kalendici::companion
