#include "companion/content_lines.h"

#include <utility>

namespace kalendici::companion {

namespace {

constexpr std::size_t kLongestLine = 75;  // octets, without the line end
constexpr std::string_view kLineEnd = "\r\n";
// Bytes gathered before they are handed on.
constexpr std::size_t kPiece = std::size_t{1} << 20;

bool continues_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

ContentLines::ContentLines(std::function<void(std::string_view)> deliver) : deliver_(std::move(deliver)) {
    buffer_.reserve(kPiece + kPiece / 8);
}

void ContentLines::line(std::string_view first, std::string_view second, std::string_view third) {
    const std::size_t start = buffer_.size();
    buffer_.append(first).append(second).append(third);
    if (buffer_.size() - start > kLongestLine) fold_from(start);
    buffer_.append(kLineEnd);
    if (buffer_.size() >= kPiece) {
        deliver_(buffer_);
        buffer_.clear();
    }
}

void ContentLines::fold_from(std::size_t start) {
    const std::string whole = buffer_.substr(start);
    buffer_.resize(start);
    // The first line holds 75 octets, each one after it a blank and 74 more; a break never
    // falls before a byte that continues a character.
    std::size_t from = 0;
    std::size_t room = kLongestLine;
    while (whole.size() - from > room) {
        std::size_t end = from + room;
        while (end > from && continues_character(whole[end])) --end;
        if (end == from) end = from + room;  // no character boundary at all: not UTF-8
        buffer_.append(whole, from, end - from).append(kLineEnd).append(" ");
        from = end;
        room = kLongestLine - 1;
    }
    buffer_.append(whole, from, std::string::npos);
}

void ContentLines::finish() {
    if (!buffer_.empty()) deliver_(buffer_);
    buffer_.clear();
}

std::string escaped_text(std::string_view text) {
    if (text.find_first_of("\\;,\n\r") == std::string_view::npos) return std::string(text);
    std::string escaped;
    escaped.reserve(text.size() + 8);
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char character = text[at];
        if (character == '\r') {
            // A CRLF, or a lone CR, is one line end.
            if (at + 1 < text.size() && text[at + 1] == '\n') ++at;
            escaped += "\\n";
        } else if (character == '\n') {
            escaped += "\\n";
        } else {
            if (character == '\\' || character == ';' || character == ',') escaped += '\\';
            escaped += character;
        }
    }
    return escaped;
}

}  // namespace kalendici::companion
