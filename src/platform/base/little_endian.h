// Little-endian numbers as the file formats read here store them: dBASE headers, PSF fonts,
// compiled terminfo entries. The caller has checked that the bytes are there.
#pragma once

#include <cstdint>

namespace kalendici::platform {

inline std::uint32_t read_le16(const std::uint8_t* p) { return p[0] | (std::uint32_t{p[1]} << 8); }

inline std::uint32_t read_le32(const std::uint8_t* p) {
    return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

}  // namespace kalendici::platform
