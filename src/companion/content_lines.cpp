#include "companion/content_lines.h"

#include <utility>

namespace kalendici::companion {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// Bytes gathered before they are handed on.
constexpr std::size_t kPiece = std::size_t{1} << 20;

bool continues_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The line folded: the first line holds 75 octets, each one after it a blank and 74 more; a
// break never falls before a byte that continues a character.
void append_folded(std::string& out, std::string_view line) {
    std::size_t from = 0;
    std::size_t room = ContentLines::kLongestLine;
    while (line.size() - from > room) {
        std::size_t end = from + room;
        while (end > from && continues_character(line[end])) --end;
        if (end == from) end = from + room;  // no character boundary at all: not UTF-8
        out.append(line.substr(from, end - from)).append(kLineEnd).append(" ");
        from = end;
        room = ContentLines::kLongestLine - 1;
    }
    out.append(line.substr(from)).append(kLineEnd);
}

}  // namespace

ContentLines::ContentLines(std::function<void(std::string_view)> deliver)
    : deliver_(std::move(deliver)), buffer_(kPiece, '\0') {}

void ContentLines::make_room(std::size_t size) {
    deliver_(std::string_view(buffer_.data(), size_));
    size_ = 0;
    if (size > buffer_.size()) buffer_.resize(size);
}

void ContentLines::folded_line(std::string_view first, std::string_view second, std::string_view third) {
    std::string whole;
    whole.append(first).append(second).append(third);
    joined_.clear();
    append_folded(joined_, whole);
    append(joined_);
}

void ContentLines::finish() {
    if (size_ > 0) deliver_(std::string_view(buffer_.data(), size_));
    size_ = 0;
}

std::string content_line(std::string_view line) {
    std::string out;
    append_folded(out, line);
    return out;
}

void append_escaped_text(std::string& out, std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::size_t plain = text.find_first_of("\\;,\n\r", at);
        out.append(text.substr(at, plain - at));
        if (plain == std::string_view::npos) return;
        at = plain;
        if (text[at] == '\r' || text[at] == '\n') {
            // A CRLF, or a lone CR or LF, is one line end.
            if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
            out += "\\n";
        } else {
            out += '\\';
            out += text[at];
        }
    }
}

std::string escaped_text(std::string_view text) {
    std::string escaped;
    append_escaped_text(escaped, text);
    return escaped;
}

}  // namespace kalendici::companion
