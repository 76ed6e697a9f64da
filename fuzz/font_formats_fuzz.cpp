// The standard font's file formats on any bytes: a font is read or refused with a FontError,
// never anything else; and a font read once reads the same again.
// fuzz-sources: src/platform/pixel/font_formats.cpp
// fuzz-seed-command: for font in /usr/share/consolefonts/FullGreek-VGA16.psf.gz /usr/share/consolefonts/Lat2-Terminus16.psf.gz; do [ -f "$font" ] && zcat "$font" > {corpus}/$(basename "$font" .gz); done; true
// fuzz-options: -max_len=16384
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "platform/pixel/font_formats.h"
#include "platform/pixel/standard_font.h"

namespace {

using kalendici::platform::FontError;
using kalendici::platform::UnicodeGlyphs;

std::optional<UnicodeGlyphs> read_font(std::span<const std::uint8_t> bytes) {
    try {
        return kalendici::platform::looks_like_psf(bytes) ? kalendici::platform::parse_psf(bytes)
                                                          : kalendici::platform::parse_unifont_hex(bytes);
    } catch (const FontError&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const std::optional<UnicodeGlyphs> first = read_font(bytes);
    const std::optional<UnicodeGlyphs> again = read_font(bytes);
    if (first.has_value() != again.has_value()) std::abort();
    if (first && *first != *again) std::abort();
    return 0;
}
