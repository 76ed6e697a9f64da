// kalendici-icons, a tool of the build: writes the program's icon for the desktop's icon theme,
// DIRECTORY/NxN/apps/kalendici.png for each size N given.
#include <charconv>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/program_icon.h"
#include "platform/base/messages.h"
#include "platform/base/plain_text.h"
#include "platform/pixel/png_writer.h"
#include "platform/pixel/standard_font.h"

namespace {

constexpr std::string_view kUsage = "Uporaba: kalendici-icons DIREKTORIJ VELIČINA...";
constexpr int kLargestSize = 1024;

// The size as a number from 1 to kLargestSize, or 0 for a refusal. Parsing stops at the first
// character that is no digit, so "48x" yields 48 but ends short of the text and is refused, as are
// "-5", "2048" and a number too large for int.
int size_of(std::string_view text) {
    int size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    return error == std::errc() && end == text.data() + text.size() && size > 0 && size <= kLargestSize ? size : 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kalendici;
    platform::set_program_name("kalendici-icons");
    if (argc < 3) {
        platform::write_error_message(kUsage);
        return 2;
    }
    // Looked up once, before any folder is made, so a run without a font writes nothing.
    const std::optional<platform::StandardFont> font = platform::find_standard_font();
    if (!font) {
        platform::write_error_message(platform::message(platform::Message::icon_without_font));
        return 1;
    }
    try {
        for (int at = 2; at < argc; ++at) {
            // Each size is checked only when its turn comes: with "48 abc" the icon of 48 is
            // written before the run ends with status 2.
            const int size = size_of(argv[at]);
            if (size == 0) {
                platform::write_error_message(kUsage);
                return 2;
            }
            const std::string name = std::to_string(size) + "x" + std::to_string(size);
            const std::filesystem::path folder = std::filesystem::path(argv[1]) / name / "apps";
            // Folders that already exist are no error; a failure throws and ends in status 1
            // below.
            std::filesystem::create_directories(folder);
            platform::write_png(folder / "kalendici.png", app::program_icon(*font, size));
        }
    } catch (const std::exception& error) {
        platform::write_error_message(error.what());
        return 1;
    }
    return 0;
}
