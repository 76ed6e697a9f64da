// What software centres show of the program: the AppStream metadata is valid as Debian's
// appstream reads it, names the menu entry, the program's version and licence as the package
// states them, and screenshots that are the program's own PNG output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "birthdays/birthday_table.h"
#include "platform/base/version.h"
#include "platform/console/headless_console.h"
#include "platform/pixel/pixel_renderer.h"
#include "platform/pixel/standard_font.h"
#include "reminder/reminder_screen.h"
#include "support/current_directory.h"
#include "support/peer_programs.h"
#include "support/png_file.h"

namespace kalendici::app {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = KALENDICI_SOURCE_DIR;
const fs::path kMetadata = kSource / "packaging" / "org.example.kalendici.metainfo.xml";

std::string text_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every first group of `pattern`'s matches in `text`.
std::vector<std::string> all_of(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex expression(pattern);
    for (auto match = std::sregex_iterator(text.begin(), text.end(), expression); match != std::sregex_iterator();
         ++match)
        found.push_back((*match)[1].str());
    return found;
}

std::string one_of(const std::string& text, const std::string& pattern) {
    const std::vector<std::string> found = all_of(text, pattern);
    EXPECT_EQ(found.size(), 1u) << pattern;
    return found.empty() ? std::string() : found.front();
}

TEST(SoftwareCentre, TheMetadataIsValidUnderAppstreamsPedanticRules) {
    const auto validated =
        kalendici::testing::run_command("appstreamcli validate --pedantic --no-net " + kMetadata.string());
    if (validated.status == 127) GTEST_SKIP() << "appstreamcli is missing (apt-get install appstream)";
    EXPECT_EQ(validated.status, 0) << validated.output;
    EXPECT_EQ(validated.output.find("W:"), std::string::npos) << validated.output;
    EXPECT_EQ(validated.output.find("I:"), std::string::npos) << validated.output;
}

TEST(SoftwareCentre, ItNamesTheEntryTheVersionAndTheLicenceOfThePackage) {
    const std::string metadata = text_of(kMetadata);
    // The file takes the component's name, as software centres look it up.
    EXPECT_EQ(one_of(metadata, "<id>([^<]+)</id>") + ".metainfo.xml", kMetadata.filename().string());
    EXPECT_EQ(one_of(metadata, R"(<launchable type="desktop-id">([^<]+)</launchable>)"),
              fs::path(KALENDICI_MENU_ENTRY).filename().string());
    EXPECT_TRUE(fs::exists(KALENDICI_MENU_ENTRY));

    // The latest release is the changelog's latest entry, of the programs' version.
    const std::string changelog = text_of(kSource / "packaging" / "changelog");
    EXPECT_EQ(one_of(metadata, R"re(<release version="([^"]+)")re"), platform::kProgramVersion);
    const std::string changelog_day = all_of(changelog, R"(>  \w{3}, (\d+ \w{3} \d{4}) )").front();
    EXPECT_EQ(changelog_day, "24 Dec 2026");
    EXPECT_EQ(one_of(metadata, R"re(<release version="[^"]+" date="([^"]+)")re"), "2026-12-24");

    // The copyright file states the program's own terms under the name Kalendici.
    const std::string licence = one_of(text_of(kSource / "packaging" / "copyright"), R"(\nLicense: (\S+)\n)");
    EXPECT_EQ(one_of(metadata, "<project_license>([^<]+)</project_license>"), "LicenseRef-" + licence);
}

const platform::StandardFont& system_font() {
    static const std::optional<platform::StandardFont> font = platform::find_standard_font();
    if (!font) throw std::runtime_error("no standard 8x16 font: install console-setup-linux");
    return *font;
}

// The reminder's screen as //PNG writes it, on any day: the title box does not change.
platform::RgbaImage reminder_picture() {
    const kalendici::testing::InScratchDirectory directory;
    birthdays::ensure_table();
    platform::HeadlessConsole console;
    platform::RgbaImage picture;
    console.on_idle([&](platform::HeadlessConsole& waiting) {
        picture = platform::render_screen(waiting.screen(), system_font());
        return false;
    });
    reminder::show_reminder(console, {});
    return picture;
}

TEST(SoftwareCentre, TheScreenshotsAreTheProgramsOwnPictures) {
    const std::string metadata = text_of(kMetadata);
    const std::vector<std::string> images =
        all_of(metadata, R"(<image type="source" width="720" height="400">https://[^<]+/([^/<]+)</image>)");
    ASSERT_EQ(images, (std::vector<std::string>{"reminder.png", "entry.png"}));
    for (const std::string& name : images) {
        SCOPED_TRACE(name);
        const platform::RgbaImage shot = kalendici::testing::read_png(kSource / "packaging" / "screenshots" / name);
        EXPECT_EQ(shot.width, platform::kImageWidth);
        EXPECT_EQ(shot.height, platform::kImageHeight);
    }
    // The reminder's title box, its first four rows, is as the program draws it now.
    const platform::RgbaImage shot =
        kalendici::testing::read_png(kSource / "packaging" / "screenshots" / "reminder.png");
    const platform::RgbaImage drawn = reminder_picture();
    ASSERT_EQ(shot.pixels.size(), drawn.pixels.size());
    const std::size_t title_box = std::size_t{4} * platform::kGlyphHeight * platform::kImageWidth * 4;
    EXPECT_TRUE(std::equal(drawn.pixels.begin(), drawn.pixels.begin() + static_cast<std::ptrdiff_t>(title_box),
                           shot.pixels.begin()))
        << "the program's screen has changed: make the screenshots again (packaging/screenshots/make-screenshots.sh)";
}

}  // namespace
}  // namespace kalendici::app
