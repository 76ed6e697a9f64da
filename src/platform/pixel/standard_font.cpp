/*
 * Turns a font file into 256 glyph slots indexed by character code, with a flag beside each that
 * tells a glyph present from a blank. The file is read whole into memory, then parsed, and the
 * glyphs found are copied into a StandardFont. Reading one named file reports failure by
 * FontError; the search through candidates catches that error and moves on.
 */
#include "platform/pixel/standard_font.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/pixel/font_files.h"
#include "platform/pixel/font_formats.h"

namespace kalendici::platform {

namespace {

// Unifont's .hex, the largest font file read, is about 4 MB: a file far past that is not a font.
constexpr std::size_t kLargestFontFile = 64 * 1024 * 1024;

struct GzFileCloser {
    void operator()(gzFile file) const { gzclose(file); }
};

// The file's bytes, inflated when it is gzip-compressed (zlib reads plain files unchanged).
std::vector<std::uint8_t> read_font_bytes(const std::filesystem::path& file) {
    const std::unique_ptr<gzFile_s, GzFileCloser> input(open_font_file(file));
    if (!input) throw FontError(file.string() + ": cannot open: " + std::generic_category().message(errno));
    std::vector<std::uint8_t> bytes;
    constexpr unsigned kChunk = 64 * 1024;
    for (;;) {
        // Grows by a whole chunk, reads into the new part, then trims to what arrived: 100000
        // bytes come as 65536, then 34464, then 0, which ends the loop.
        const std::size_t used = bytes.size();
        bytes.resize(used + kChunk);
        const int got = gzread(input.get(), bytes.data() + used, kChunk);
        if (got < 0) {
            int code = Z_OK;
            throw FontError(file.string() + ": cannot read: " + gzerror(input.get(), &code));
        }
        bytes.resize(used + static_cast<std::size_t>(got));
        if (got == 0) break;
        // Measured on the inflated bytes after each chunk, so a small compressed file that expands
        // enormously is stopped at most one chunk past the limit.
        if (bytes.size() > kLargestFontFile) throw FontError(file.string() + ": too large for a font file");
    }
    return bytes;
}

}  // namespace

StandardFont::StandardFont(const GlyphsByCode& glyphs) {
    for (std::size_t code = 0; code < glyphs.size(); ++code) {
        // A code without a glyph keeps its zeroed bitmap and false flag.
        if (!glyphs[code]) continue;
        glyphs_[code] = *glyphs[code];
        present_[code] = true;
    }
}

int StandardFont::glyph_count() const { return static_cast<int>(std::count(present_.begin(), present_.end(), true)); }

StandardFont read_standard_font(const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = read_font_bytes(file);
    std::string fault;
    const std::optional<StandardFont::GlyphsByCode> glyphs = code_page_glyphs(bytes, fault);
    if (!glyphs) throw FontError(file.string() + ": " + fault);
    return StandardFont(*glyphs);
}

std::optional<StandardFont> find_standard_font(std::span<const std::filesystem::path> candidates) {
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code error;
        // The error_code overload answers false for a path that cannot be examined, where the
        // other would throw and end the search.
        if (!std::filesystem::is_regular_file(candidate, error)) continue;
        try {
            StandardFont font = read_standard_font(candidate);
            if (font.glyph_count() > 0) return font;
        } catch (const FontError&) {
            // A damaged or unsuitable file: the next candidate may do.
        }
    }
    return std::nullopt;
}

std::optional<StandardFont> find_standard_font() { return find_standard_font(standard_font_candidates()); }

}  // namespace kalendici::platform
