#include <vector>

#include "platform/base/program_directory.h"
#include "platform/pixel/font_files.h"
#include "platform/pixel/standard_font.h"

namespace kalendici::platform {

namespace {

// Windows has no 8x16 VGA font of its own: the release ships GNU Unifont's beside the programs.
constexpr const char* kShippedFont = "unifont.hex";

}  // namespace

// zlib takes a wide name on Windows, so that any folder's name opens.
gzFile open_font_file(const std::filesystem::path& file) { return gzopen_w(file.c_str(), "rb"); }

std::span<const std::filesystem::path> standard_font_candidates() {
    static const std::vector<std::filesystem::path> candidates = [] {
        std::error_code error;
        const std::filesystem::path directory = program_directory(error);
        return error ? std::vector<std::filesystem::path>{} : std::vector{directory / kShippedFont};
    }();
    return candidates;
}

}  // namespace kalendici::platform
