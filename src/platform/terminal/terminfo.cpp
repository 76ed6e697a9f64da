#include "platform/terminal/terminfo.h"

#include <array>
#include <cstdlib>
#include <string>

#include "platform/base/little_endian.h"
#include "platform/terminal/terminfo_file.h"

namespace kalendici::platform {

namespace {

// The header's six little-endian 16-bit numbers; the magic number tells the width of the
// numeric capabilities: 16 bits in the first format, 32 in the one for extended numbers.
constexpr int kMagic16 = 0432;
constexpr int kMagic32 = 01036;
constexpr std::size_t kHeaderSize = 12;
// "colors" is the fourteenth numeric capability of every compiled entry.
constexpr std::size_t kColoursIndex = 13;
// Entries are a few kilobytes; ncurses refuses anything over 32 KB.
constexpr std::size_t kLargestEntry = 32768;

// The numbers of an entry are signed.
int short_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int16_t>(read_le16(bytes.data() + at));
}

std::int32_t number_at(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width) {
    if (width == 2) return short_at(bytes, at);
    return static_cast<std::int32_t>(read_le32(bytes.data() + at));
}

bool safe_entry_name(std::string_view term) {
    return !term.empty() && term.size() <= 255 && term.front() != '.' && term.find('/') == std::string_view::npos &&
           term.find('\0') == std::string_view::npos;
}

}  // namespace

std::optional<std::int32_t> colours_of_terminfo_entry(std::span<const std::uint8_t> entry) {
    if (entry.size() < kHeaderSize) return std::nullopt;
    const int magic = short_at(entry, 0);
    if (magic != kMagic16 && magic != kMagic32) return std::nullopt;
    const std::size_t width = magic == kMagic16 ? 2 : 4;
    const int names_size = short_at(entry, 2);
    const int booleans = short_at(entry, 4);
    const int numbers = short_at(entry, 6);
    if (names_size < 0 || booleans < 0 || numbers < 0) return std::nullopt;
    std::size_t at = kHeaderSize + static_cast<std::size_t>(names_size) + static_cast<std::size_t>(booleans);
    at += at % 2;  // the numbers begin on an even offset
    if (static_cast<std::size_t>(numbers) <= kColoursIndex) return std::nullopt;
    const std::size_t colours_at = at + kColoursIndex * width;
    if (colours_at + width > entry.size()) return std::nullopt;
    const std::int32_t colours = number_at(entry, colours_at, width);
    // Negative numbers mark a capability that is absent or cancelled.
    if (colours < 0) return std::nullopt;
    return colours;
}

std::vector<std::filesystem::path> terminfo_directories() {
    static const std::array<const char*, 3> kSystem = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
    std::vector<std::filesystem::path> directories;
    if (const char* own = std::getenv("TERMINFO"); own && *own) directories.emplace_back(own);
    if (const char* home = std::getenv("HOME"); home && *home)
        directories.push_back(std::filesystem::path(home) / ".terminfo");
    bool system_listed = false;
    if (const char* listed = std::getenv("TERMINFO_DIRS"); listed && *listed) {
        const std::string_view list(listed);
        for (std::size_t start = 0;;) {
            const std::size_t end = list.find(':', start);
            const std::string_view part = list.substr(start, end == std::string_view::npos ? end : end - start);
            if (part.empty()) {
                directories.insert(directories.end(), kSystem.begin(), kSystem.end());
                system_listed = true;
            } else {
                directories.emplace_back(std::string(part));
            }
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
    if (!system_listed) directories.insert(directories.end(), kSystem.begin(), kSystem.end());
    return directories;
}

std::optional<std::int32_t> terminfo_colours(std::string_view term,
                                             std::span<const std::filesystem::path> directories) {
    if (!safe_entry_name(term)) return std::nullopt;
    const std::string name(term);
    // Entries lie under their first letter, or under its code in hexadecimal (as on macOS).
    constexpr char kHex[] = "0123456789abcdef";
    const unsigned char first = static_cast<unsigned char>(name.front());
    const std::array<std::string, 2> subdirectories = {std::string(1, name.front()),
                                                       std::string{kHex[first >> 4], kHex[first & 0x0F]}};
    for (const std::filesystem::path& directory : directories) {
        for (const std::string& subdirectory : subdirectories) {
            const std::optional<std::vector<std::uint8_t>> entry =
                read_terminfo_file(directory / subdirectory / name, kLargestEntry);
            if (entry) return colours_of_terminfo_entry(*entry);
        }
    }
    return std::nullopt;
}

}  // namespace kalendici::platform
