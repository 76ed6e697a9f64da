/*
 * Splits an input into lines without holding all of it. next() looks for a line end in buffer_ and
 * calls fill() until it finds one or the input ends; fill() drops the bytes already given and adds
 * a piece, through the UTF-16 decoder once read_mark() has set one up. The views that next() gives
 * point into buffer_, so filling invalidates them; a line put back is returned before any filling,
 * with its number unchanged.
 */
#include "companion/input_lines.h"

#include <cstring>
#include <utility>

#include "platform/base/messages.h"

namespace kalendici::companion {

namespace {

using platform::Message;
using platform::message;

constexpr std::size_t kPiece = std::size_t{1} << 16;

}  // namespace

InputLines::InputLines(ReadBytes read, std::string name) : read_(std::move(read)), name_(std::move(name)) {}

void InputLines::fail(std::string_view what, std::uint64_t line) const {
    throw InputError(message(Message::input_at_line, {name_, std::to_string(line), what}));
}

bool InputLines::fill() {
    if (ended_) return false;
    if (start_ > 0) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    std::string& into = utf16_ ? raw_ : buffer_;
    const std::size_t had = into.size();
    into.resize(had + kPiece);
    const std::size_t got = read_(into.data() + had, kPiece);
    into.resize(had + got);
    bytes_read_ += got;
    if (got == 0) {
        ended_ = true;
        if (utf16_) utf16_->finish(buffer_);
        return false;
    }
    if (utf16_) {
        utf16_->append(buffer_, raw_);
        raw_.clear();
    }
    return true;
}

void InputLines::read_mark() {
    mark_read_ = true;
    // One read may give fewer than three bytes, so this reads on until the longest mark would fit
    // or the input ends.
    while (buffer_.size() < 3 && fill()) {
    }
    const auto starts_with = [this](std::string_view mark) {
        return std::string_view(buffer_).substr(0, mark.size()) == mark;
    };
    if (starts_with("\xEF\xBB\xBF")) {
        marked_ = platform::TextCharset::utf8;
        buffer_.erase(0, 3);
    } else if (starts_with("\xFF\xFE") || starts_with("\xFE\xFF")) {
        marked_ = platform::TextCharset::utf8;
        utf16_.emplace(buffer_[0] == '\xFE');
        // Copied out first, as buffer_ is both the source and the target of the decoding.
        const std::string rest = buffer_.substr(2);
        buffer_.clear();
        utf16_->append(buffer_, rest);
        // A very short input can reach its end before the decoder exists; fill() could not finish
        // it then, and does nothing after the end.
        if (ended_) utf16_->finish(buffer_);
    }
}

bool InputLines::next(std::string_view& line) {
    if (put_back_) {
        put_back_ = false;
        line = last_;
        return true;
    }
    if (!mark_read_) read_mark();
    std::size_t searched = start_;
    for (;;) {
        const char* end =
            static_cast<const char*>(std::memchr(buffer_.data() + searched, '\n', buffer_.size() - searched));
        if (end != nullptr || ended_) {
            const std::size_t stop = end != nullptr ? static_cast<std::size_t>(end - buffer_.data()) : buffer_.size();
            // Text after the last line end is still a line, but an input that ends with a line end
            // gives no empty line after it.
            if (end == nullptr && stop == start_) return false;
            std::string_view found(buffer_.data() + start_, stop - start_);
            start_ = end != nullptr ? stop + 1 : stop;
            if (!found.empty() && found.back() == '\r') found.remove_suffix(1);
            ++line_number_;
            if (found.size() > kLongestLine)
                fail(message(Message::input_line_too_long, {platform::byte_count(kLongestLine)}));
            if (found.find('\0') != std::string_view::npos) fail(message(Message::input_binary));
            last_ = found;
            line = found;
            return true;
        }
        // The 2 spare bytes let a line of the full length wait for its CRLF; a longer one is
        // refused before more is read.
        if (buffer_.size() - start_ > kLongestLine + 2) {
            ++line_number_;
            fail(message(Message::input_line_too_long, {platform::byte_count(kLongestLine)}));
        }
        const std::size_t offset = buffer_.size() - start_;
        fill();
        // fill() moves the line to the front of the buffer, so the place to go on from is kept
        // relative to start_.
        searched = start_ + offset;
    }
}

}  // namespace kalendici::companion
