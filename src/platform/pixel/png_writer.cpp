#include "platform/pixel/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/base/messages.h"
#include "platform/pixel/picture_files.h"

namespace kalendici::platform {

namespace {

std::string errno_text() { return std::generic_category().message(errno); }

// Writes the PNG to `temporary`; answers an empty text on success, else the cause.
std::string write_temporary(const std::filesystem::path& temporary, const RgbaImage& image) {
    std::string cause;
    std::FILE* output = create_picture_file(temporary, cause);
    if (!output) return cause;

    png_image header{};
    header.version = PNG_IMAGE_VERSION;
    header.width = static_cast<png_uint_32>(image.width);
    header.height = static_cast<png_uint_32>(image.height);
    header.format = PNG_FORMAT_RGBA;
    header.flags = PNG_IMAGE_FLAG_FAST;
    const bool encoded = png_image_write_to_stdio(&header, output, 0, image.pixels.data(), 0, nullptr) != 0;
    if (!encoded) cause = header.message;
    png_image_free(&header);

    if (std::fflush(output) != 0 && cause.empty()) cause = errno_text();
    if (std::fclose(output) != 0 && cause.empty()) cause = errno_text();
    return cause;
}

}  // namespace

void write_png(const std::filesystem::path& file, const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        throw PngWriteError(message(Message::png_not_written, {file.string(), message(Message::png_wrong_image)}));

    const std::filesystem::path temporary = temporary_beside(file);
    std::string cause = write_temporary(temporary, image);
    if (cause.empty()) cause = replace_picture_file(temporary, file);
    if (!cause.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw PngWriteError(message(Message::png_not_written, {file.string(), cause}));
    }
}

}  // namespace kalendici::platform
