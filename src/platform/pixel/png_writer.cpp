#include "platform/pixel/png_writer.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/base/messages.h"

namespace kalendici::platform {

namespace {

std::string errno_text() { return std::generic_category().message(errno); }

// Beside the target so that the rename stays within one file system; the process id keeps
// two programs writing the same picture apart.
std::filesystem::path temporary_beside(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    temporary += ".tmp" + std::to_string(::getpid());
    return temporary;
}

// Writes the PNG to `temporary`; answers an empty text on success, else the cause.
std::string write_temporary(const std::filesystem::path& temporary, const RgbaImage& image) {
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) return errno_text();
    std::FILE* output = ::fdopen(descriptor, "wb");
    if (!output) {
        const std::string cause = errno_text();
        ::close(descriptor);
        return cause;
    }

    png_image header{};
    header.version = PNG_IMAGE_VERSION;
    header.width = static_cast<png_uint_32>(image.width);
    header.height = static_cast<png_uint_32>(image.height);
    header.format = PNG_FORMAT_RGBA;
    header.flags = PNG_IMAGE_FLAG_FAST;
    const bool encoded = png_image_write_to_stdio(&header, output, 0, image.pixels.data(), 0, nullptr) != 0;
    std::string cause = encoded ? std::string{} : std::string(header.message);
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
    if (cause.empty() && std::rename(temporary.c_str(), file.c_str()) != 0) cause = errno_text();
    if (!cause.empty()) {
        std::remove(temporary.c_str());
        throw PngWriteError(message(Message::png_not_written, {file.string(), cause}));
    }
}

}  // namespace kalendici::platform
