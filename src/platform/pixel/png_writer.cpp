/*
 * Encodes a picture to PNG in memory with libpng, then puts the bytes in the file's place through
 * FileReplacement. Encoding comes first, so a picture libpng refuses never reaches the replacement
 * step. Wrong dimensions, encoding errors and file errors all leave through refuse as
 * PngWriteError.
 */
#include "platform/pixel/png_writer.h"

#include <png.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/file_replacement.h"
#include "platform/base/messages.h"

namespace kalendici::platform {

namespace {

[[noreturn]] void refuse(const std::filesystem::path& file, const std::string& cause) {
    throw PngWriteError(message(Message::png_not_written, {file.string(), cause}));
}

// The image encoded as a PNG file's bytes; empty, with `cause` set, when libpng refuses it.
std::vector<char> encoded(const RgbaImage& image, std::string& cause) {
    // Zeroed because libpng requires the structure's opaque pointer to be null at the start.
    png_image header{};
    header.version = PNG_IMAGE_VERSION;
    header.width = static_cast<png_uint_32>(image.width);
    header.height = static_cast<png_uint_32>(image.height);
    header.format = PNG_FORMAT_RGBA;
    // Favours encoding speed over a small file; the pixels are unchanged.
    header.flags = PNG_IMAGE_FLAG_FAST;
    // The first call answers the size, the second writes.
    png_alloc_size_t size = 0;
    std::vector<char> bytes;
    if (png_image_write_to_memory(&header, nullptr, &size, 0, image.pixels.data(), 0, nullptr) != 0) {
        bytes.resize(size);
        if (png_image_write_to_memory(&header, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr) == 0)
            bytes.clear();
        // Trims to the size the second call reports; a buffer cleared by failure stays empty.
        bytes.resize(std::min<std::size_t>(bytes.size(), size));
    }
    if (bytes.empty()) cause = header.message;
    png_image_free(&header);
    return bytes;
}

}  // namespace

void write_png(const std::filesystem::path& file, const RgbaImage& image) {
    // libpng gets a bare pointer and reads by width and height, so a shorter buffer would be read
    // past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        refuse(file, message(Message::png_wrong_image));

    std::string cause;
    const std::vector<char> bytes = encoded(image, cause);
    if (bytes.empty()) refuse(file, cause);
    try {
        FileReplacement replacement(file);
        replacement.write(std::string_view(bytes.data(), bytes.size()));
        replacement.commit();
    } catch (const FileWriteError& error) {
        refuse(file, error.cause());
    }
}

}  // namespace kalendici::platform
