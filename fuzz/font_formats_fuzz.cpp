// The standard font's file formats on any bytes, read as the program reads them (the code
// page's glyphs out of a PSF or .hex font): a font is read, or refused with the reason said;
// and a font read once reads the same again, or is refused for the same reason.
// fuzz-sources: src/platform/pixel/font_formats.cpp src/platform/base/cp437.cpp
// fuzz-seed-command: for font in /usr/share/consolefonts/FullGreek-VGA16.psf.gz /usr/share/consolefonts/Lat2-Terminus16.psf.gz; do [ -f "$font" ] && zcat "$font" > {corpus}/$(basename "$font" .gz); done; true
// fuzz-options: -max_len=16384
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "platform/pixel/font_formats.h"
#include "platform/pixel/standard_font.h"

using kalendici::platform::code_page_glyphs;
using kalendici::platform::StandardFont;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::string fault;
    const std::optional<StandardFont::GlyphsByCode> first = code_page_glyphs(bytes, fault);
    if (first.has_value() == !fault.empty()) std::abort();
    std::string fault_again;
    const std::optional<StandardFont::GlyphsByCode> again = code_page_glyphs(bytes, fault_again);
    if (first != again || fault != fault_again) std::abort();
    return 0;
}
