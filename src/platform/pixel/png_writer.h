// PNG files of the pixel backend's pictures.
#pragma once

#include <filesystem>
#include <stdexcept>

#include "platform/pixel/pixel_renderer.h"

namespace kalendici::platform {

class PngWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the image as an RGBA PNG, replacing the file whole (platform/base/file_replacement.h):
// a reader sees the old picture or the new one, never a half-written file. Throws PngWriteError
// naming the file and the cause.
void write_png(const std::filesystem::path& file, const RgbaImage& image);

}  // namespace kalendici::platform
