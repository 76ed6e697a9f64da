/*
 * Opens font files through zlib and lists the paths where a POSIX system may have the standard
 * font.
 */
#include "platform/pixel/font_files.h"

#include "platform/pixel/standard_font.h"

namespace kalendici::platform {

gzFile open_font_file(const std::filesystem::path& file) { return gzopen(file.c_str(), "rb"); }

std::span<const std::filesystem::path> standard_font_candidates() {
    // Static, because the returned span only points at the array and must outlive the call.
    static const std::filesystem::path kCandidates[] = {
        "/usr/share/consolefonts/FullGreek-VGA16.psf.gz",
        "/usr/share/consolefonts/FullCyrSlav-VGA16.psf.gz",
        "/usr/share/unifont/unifont.hex",
        "/usr/share/unifont/unifont.hex.gz",
    };
    return kCandidates;
}

}  // namespace kalendici::platform
