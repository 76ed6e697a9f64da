// Reads a PNG back through libpng, for comparing what was written with what was meant.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

#include "platform/pixel/pixel_renderer.h"

namespace kalendici::testing {

inline platform::RgbaImage read_png(const std::filesystem::path& file) {
    png_image header{};
    header.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&header, file.string().c_str())) {
        ADD_FAILURE() << file << ": " << header.message;
        return {};
    }
    header.format = PNG_FORMAT_RGBA;
    platform::RgbaImage image{static_cast<int>(header.width), static_cast<int>(header.height),
                              std::vector<std::uint8_t>(PNG_IMAGE_SIZE(header))};
    if (!png_image_finish_read(&header, nullptr, image.pixels.data(), 0, nullptr))
        ADD_FAILURE() << file << ": " << header.message;
    return image;
}

}  // namespace kalendici::testing
