#include "platform/pixel/png_snapshots.h"

#include <string>

#include "platform/base/write_all.h"
#include "platform/pixel/pixel_renderer.h"
#include "platform/pixel/png_writer.h"

namespace kalendici::platform {

void attach_png_snapshots(Console& console, const std::string& file) {
    std::optional<StandardFont> font = find_standard_font();
    attach_png_snapshots(console, file, font ? std::make_shared<const StandardFont>(std::move(*font)) : nullptr,
                         [](std::string_view line) { report_on_standard_error(line); });
}

void attach_png_snapshots(Console& console, const std::string& file, std::shared_ptr<const StandardFont> font,
                          ErrorReport report) {
    if (!font) {
        report(
            "kalendic: //PNG: no standard 8x16 font found (install console-setup-linux or unifont); "
            "no PNG is written");
        return;
    }
    console.add_wait_observer([file, font = std::move(font), report = std::move(report),
                               write_error_reported = false](const ScreenModel& screen) mutable {
        try {
            write_png(file, render_screen(screen, *font));
        } catch (const PngWriteError& error) {
            if (write_error_reported) return;
            write_error_reported = true;
            report(std::string("kalendic: //PNG: ") + error.what());
        }
    });
}

}  // namespace kalendici::platform
